#pragma once
// fmKWEN: the console's main window — header, the twelve-page tab strip, the status bar, the
// store list, the store link and the live-monitoring page. The store link's procedures live in
// fmKWEN_link.cpp; the frame, load and set-up in fmKWEN.cpp.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QVariant>
#include <array>

#include "platform/Grid.h"
#include "platform/StoreSocket.h"

namespace platform {
class StatusPanel;
}

class fmKWEN : public QMainWindow {
    Q_OBJECT
  public:
    explicit fmKWEN(QWidget* parent = nullptr);
    ~fmKWEN() override;

    // ---- public operations
    void MgtSet(const QString& pvMode);

    // ---- store link (fmKWEN_link.cpp)
    void cmdConnect_Click();
    void cmdClose_Click();
    void cmdCancel_Click();
    void Winsock1_Connect();
    void Winsock1_DataArrival(qint64 bytesTotal);
    void Winsock1_Error(int number, const QString& description);
    bool ConnectTCP(const QString& host, const QString& port);
    QVariant ProcessMsg(const QString& text, int count);
    bool DataDisp(const QString& text, platform::Grid* grid);

    // ---- form-level variables shared by the console's procedures
    QVariant fvLinkPWD, fvLoginPWD, fvAPID, fvPortNo, fvHostIP, fvStoreName;
    QString fvAutoQuery;
    double fvFontSize = 0;
    bool fvBusy = false;
    bool fvCancel = false;
    QString fvSendMsg;
    QVariant fvDBType, fvDBTypeExt, fvQueryKind;

    // ---- controls of the link (the frame creates them)
    platform::StoreSocket* Winsock1 = nullptr;
    QLabel* lblMode = nullptr;
    platform::StatusPanel* elaMsg = nullptr;
    QLabel* lblStatus = nullptr;
    QWidget* shpWait = nullptr;
    QWidget* shpGo = nullptr;
    QWidget* shpError = nullptr;
    platform::Grid* fgIP = nullptr;
    platform::Grid* fgStore = nullptr;
    platform::Grid* fgList = nullptr;
    QPushButton* cmdConnect = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;
    QLineEdit* txtTrySec = nullptr;
    QLineEdit* txtOPDate = nullptr;
};
