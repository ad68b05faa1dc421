#include "application/NxLumenApp.h"

NxLumenApp::NxLumenApp() = default;
NxLumenApp::~NxLumenApp() = default;

// Every application object is an NxLumenApp: the layers' constructors are protected.
NxLumenApp* NxGetApp() {
    return static_cast<NxLumenApp*>(NxGetAppCore());
}

int NxLumenApp::Run(const QStringList&) {
    return 0;
}
