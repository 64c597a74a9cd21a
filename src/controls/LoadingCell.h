#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;
class Spinner;

// The last row of paged lists: "PullToLoadMore", "LoadingText" with a turning spinner, or "AllLoaded".
class LoadingCell : public QWidget
{
    Q_OBJECT
public:
    static inline const QString reuseIdentifier = QStringLiteral("loadingCell");
    static constexpr int kDesignWidth = 320;

    explicit LoadingCell(QWidget *parent = nullptr);

    QLabel *lbl() const { return m_lbl; }
    Spinner *loading() const { return m_loading; }

    // Sizes the row to tableWidth x rowHeight and shows the state; the all-loaded flag wins over loading.
    void apply(bool isLoading, bool isLoadOver, const QColor &textColor, int tableWidth, qreal rowHeight);

private:
    QLabel *m_lbl;
    Spinner *m_loading;
};
