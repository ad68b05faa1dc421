/*
 * Creates the shared announcer on the first call of Get.
 */
#include "ui/blocks/NxBlockEditorAnnouncer.h"

NxBlockEditorAnnouncer& NxBlockEditorAnnouncer::Get() {
    static NxBlockEditorAnnouncer announcer;
    return announcer;
}
