#pragma once
// The tab strip: a row of tabs over a stack of pages. Every change of the current page, whether
// made by a click, by a key or in code, first raises Switch(oldTab, newTab, cancel); a handler
// that sets cancel non-zero refuses the change and the strip stays where it was. A page can be
// made unavailable: its tab is greyed and cannot be chosen, by the user or in code.
#include <QHash>
#include <QString>
#include <QTabBar>
#include <QWidget>
#include <vector>

class QStackedWidget;

namespace platform {

class TabStrip;

// The tab row; clicks, keys and the wheel go through the strip's switch instead of moving the
// current tab directly.
class TabStripBar : public QTabBar {
    Q_OBJECT
  public:
    explicit TabStripBar(TabStrip* strip);

    // Tabs added one by one make the bar lay all of them out again at each one, measuring every
    // caption each time; while tabs are being added a caption is measured once. The bar's own
    // layout (when it is shown, resized or restyled) always measures afresh.
    void setAddingTabs(bool on) { m_adding = on; }
    QSize tabSizeHint(int index) const override;

  protected:
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

  private:
    TabStrip* m_strip;
    bool m_adding = false;
    mutable QHash<QString, QSize> m_addedHints;
};

class TabStrip : public QWidget {
    Q_OBJECT
  public:
    explicit TabStrip(QWidget* parent = nullptr);

    // Adds a page with its tab caption; returns its index. The first page added becomes current
    // without a switch event.
    int addPage(QWidget* page, const QString& caption);
    int count() const { return static_cast<int>(m_pages.size()); }
    QWidget* page(int index) const;

    int CurrTab() const { return m_current; }
    // Makes index the current page through the switch event; returns true when the strip now
    // shows it. An unavailable page, an index out of range, or a refusal leaves it unchanged.
    bool setCurrTab(int index);

    bool TabEnabled(int index) const;
    void setTabEnabled(int index, bool on);
    QString TabCaption(int index) const;
    void setTabCaption(int index, const QString& caption);
    // The strip's caption: the tab captions joined by "|". Setting it gives the strip one tab per
    // "|"-separated part (an empty page behind each new tab, surplus tabs removed); the current
    // tab stays when it still exists, else the first becomes current, without a switch event.
    QString Caption() const;
    void setCaption(const QString& caption);

    // The strip's display setting (kept, the look does not depend on it).
    int Style() const { return m_style; }
    void setStyle(int style) { m_style = style; }

    // The next available tab from index in direction step (+1 or -1), or -1.
    int nextAvailable(int from, int step) const;

  signals:
    // Raised before the current page changes; setting cancel to non-zero refuses the change.
    void Switch(int oldTab, int newTab, int& cancel);

  private:
    TabStripBar* m_bar;
    QStackedWidget* m_stack;
    std::vector<QWidget*> m_pages;
    int m_current = -1;
    int m_style = 0;
};

}  // namespace platform
