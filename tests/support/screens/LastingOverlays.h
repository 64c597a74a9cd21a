#pragma once

#include "HelperViews.h"
#include "TipAnimationView.h"

#include <chrono>

// Notices, and banners where asked, that stay up a minute so a test can read them; as before once this goes.
class LastingOverlays
{
public:
    enum class Banners { AsTheyAre, Lasting };

    explicit LastingOverlays(Banners banners = Banners::AsTheyAre)
        : m_savedNotice(Helper::noticeTiming())
        , m_savedTip(TipAnimationView::timing())
    {
        using std::chrono::milliseconds;
        Helper::setNoticeTiming({milliseconds(60000), milliseconds(1)});
        if (banners == Banners::Lasting)
            TipAnimationView::setTiming({milliseconds(1), milliseconds(60000), milliseconds(60000)});
    }

    ~LastingOverlays()
    {
        Helper::setNoticeTiming(m_savedNotice);
        TipAnimationView::setTiming(m_savedTip);
    }

    LastingOverlays(const LastingOverlays &) = delete;
    LastingOverlays &operator=(const LastingOverlays &) = delete;

private:
    Helper::NoticeTiming m_savedNotice;
    TipAnimationView::Timing m_savedTip;
};
