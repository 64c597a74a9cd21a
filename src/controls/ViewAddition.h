#pragma once

class QWidget;
class Screen;

// Where a view sits among its siblings, and the screen it belongs to. Siblings are the parent's child
// widgets in stacking order: the first is at the back, the last in front.
namespace ViewAddition {

// The nearest screen above the view (its parent chain, the view itself excluded); none at the top.
Screen *viewController(const QWidget *view);

void bringToFront(QWidget *view);
void sendToBack(QWidget *view);
// Swaps the view with the sibling just in front of it / just behind it; nothing at the ends.
void bringOneLevelUp(QWidget *view);
void sendOneLevelDown(QWidget *view);

// False for a view without a parent.
bool isInFront(const QWidget *view);
bool isAtBack(const QWidget *view);

} // namespace ViewAddition
