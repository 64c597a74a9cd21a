#pragma once

#include "DimmedOverlay.h"

// The modal pop-up view: one shared instance, so one popup at a time. Command popups and the time picker
// show their view in it and hide it when done; its close button and a tap outside close it as well.
class ModalPopup : public DimmedOverlay
{
    Q_OBJECT
public:
    static ModalPopup *shared();

    explicit ModalPopup(QWidget *parent = nullptr);

    // Content without a parent is the popup's and is deleted once hidden; other content goes back to its
    // parent, hidden.
    void showWithContentView(QWidget *content, bool animated, QWidget *window = nullptr)
    {
        showContent(content, animated, window);
    }
};
