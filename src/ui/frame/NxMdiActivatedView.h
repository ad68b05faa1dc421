#pragma once
// A view that hears when its document window becomes the active window of the main window's
// document area (the main window tells it; the view need not know the area).

class NxMdiActivatedView {
public:
    virtual ~NxMdiActivatedView() = default;
    virtual void OnActivateView(int activate) = 0;
};
