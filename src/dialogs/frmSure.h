#pragma once
// The confirm box: a message, an optional list under it, an OK button and an optional Cancel
// button with the caller's captions; answers whether OK was pressed.
#include <QSqlQuery>
#include <QString>
#include <optional>
#include <vector>

#include "dialogs/ModalForm.h"

class QFrame;
class QLabel;
class QPushButton;
namespace platform {
class Grid;
}

namespace dialogs {

// Where the box puts its parts for one showing (twips).
struct SureLayout {
    bool listVisible = false;
    bool msgVisible = false;
    bool cancelVisible = true;
    int okLeft = 0;
    int cancelLeft = 0;
    int formHeight = 0;
};
SureLayout sureLayout(int listRows, int listCols, const QString& msg, const QString& pvReturn, bool shortSize,
                      int barWidth = 6195, int okWidth = 1875, int cancelWidth = 1875);

// A result turned on its side: one row per field (the names in a fixed first column), one column
// per record, Null as the empty text.
void fillTransposed(platform::Grid& fg, const QStringList& names, const std::vector<QStringList>& records);

class frmSure : public ModalForm {
    Q_OBJECT
  public:
    static frmSure& instance();

    void AddLine(const QString& pvLine);
    void SetList(int pvFixedCols, int pvFixedRows, double pvFontSize);
    void ClearMsgFrom();
    // Captions left out keep the designed ones ("確定", "取消"); a title left out is empty.
    bool SHOWMSG(const QString& pvMsg, const QString& pvTitle = QString(),
                 const QString& pvReturn = QString(), QSqlQuery* pRST = nullptr,
                 const std::optional<QString>& pvButtonOKTitle = std::nullopt,
                 const std::optional<QString>& pvButtonCancelTitle = std::nullopt, bool pbShortSize = false);
    bool PickRST(QSqlQuery& pRST);

    QVariant fvFormSize;
    // The height the last showing gave the window (twips, title bar included).
    int formHeightTwips() const { return m_height; }

    QFrame* vsElastic2;
    QFrame* ela1;
    QLabel* elaMsg;
    QLabel* lblCustName;
    QFrame* elaList;
    platform::Grid* fgList;
    QFrame* elaSure;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

  protected:
    void Form_TitleBarClose() override;
    // Lets the window messages that are waiting run once, so the box opens over a window that
    // has caught up with them.
    void Form_Activate() override;

  private:
    frmSure();
    void ensureLoaded();
    void Form_Load();
    void applyHeight(int twips);
    bool fvConfirmed = false;
    bool m_loaded = false;
    int m_height = 5910;
};

}  // namespace dialogs
