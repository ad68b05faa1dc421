/*
 * Keeps one replaceable callback in a function-local static, empty until Set fills it; Take calls
 * it synchronously.
 */
#include "ui/frame/NxDocumentAreaHost.h"

namespace {

NxDocumentAreaHost::Host& CurrentHost() {
    static NxDocumentAreaHost::Host host;
    return host;
}

} // namespace

void NxDocumentAreaHost::Set(Host host) {
    CurrentHost() = std::move(host);
}

bool NxDocumentAreaHost::Take(QWidget& window) {
    if (!CurrentHost())
        return false;
    CurrentHost()(window);
    return true;
}
