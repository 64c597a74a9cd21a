#pragma once

class CustomPullToRefresh;

// The list screen behind a CustomPullToRefresh.
class CustomPullToRefreshDelegate
{
public:
    virtual ~CustomPullToRefreshDelegate() = default;

    // A pull was released past the threshold. direction: 0 pulled down at the top, 2 pulled up at the
    // bottom (1 and 3, the sides, never refresh). The control holds its 30 px inset until endRefresh().
    virtual void customPullToRefreshShouldRefresh(CustomPullToRefresh *ptr, int direction) = 0;
};
