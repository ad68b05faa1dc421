#pragma once
// Tells the open Find and Replace windows about block editors: a block's instruction dialog or
// script editor announces itself just before it runs and withdraws when it is destroyed. The
// find windows keep an announced editor only while it is open, to show a hit in it or close it
// before they open the editor of another hit.
//
// User-interface thread only. The announcer lives as long as the process: a window that
// connects to it drops its connections in its own destructor.

#include <QObject>

class NxBlockEditor;

class NxBlockEditorAnnouncer : public QObject {
    Q_OBJECT
public:
    static NxBlockEditorAnnouncer& Get();

    void AnnounceOpening(NxBlockEditor& editor) { emit EditorOpening(&editor); }
    void AnnounceClosing(NxBlockEditor& editor) { emit EditorClosing(&editor); }

signals:
    void EditorOpening(NxBlockEditor* editor);
    void EditorClosing(NxBlockEditor* editor);
};
