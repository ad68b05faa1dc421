#pragma once
// What the I/O model asks of the open strategy document: its controller ports with their serial
// settings, the channel renumbering of the tag-database load and the active control engine. The
// strategy document implements it; NxGetIoDocument reaches it from the application's open
// strategy document.

class NxChannelRenumbering;
class NxControllerPorts;
class NxVintraController;

class NxIoDocumentSeam {
public:
    virtual ~NxIoDocumentSeam() = default;

    virtual NxControllerPorts& GetControllerPorts() = 0;
    virtual NxChannelRenumbering& GetChannelRenumbering() = 0;
    // The strategy's active control engine, or null.
    virtual NxVintraController* GetActiveController() = 0;
};

// The open strategy document as the I/O model's document, or null when none is open.
NxIoDocumentSeam* NxGetIoDocument();
