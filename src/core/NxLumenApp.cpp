#include "core/NxLumenApp.h"

#include <cassert>

namespace {
NxLumenApp* g_app = nullptr;
}

NxLumenApp* NxGetApp() { return g_app; }

NxLumenApp::NxLumenApp() {
    assert(!g_app && "only one application object at a time");
    g_app = this;
}

NxLumenApp::~NxLumenApp() {
    if (g_app == this)
        g_app = nullptr;
}

int NxLumenApp::Run(const QStringList&) { return 0; }
