// The message boxes of the Qt Ui as a user sees them: the program's question in the face the forms
// draw in, its buttons, and the answer of the button pressed. With HX_SHOTS set the box is saved
// as a picture.
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "platform/FontMap.h"
#include "platform/Ui.h"
#include "support/Shots.h"

class tst_Ui : public QObject {
    Q_OBJECT

  private slots:
    // "確定要離開嗎?" with Yes and No: the question and the buttons in the Ming face that 新細明體
    // maps to, as the forms have it (the application's default font draws the Chinese in a face
    // of its own); 否 answers No.
    // A dialog without a face of its own (the file dialog of 另存新檔 and 讀檔) takes the
    // toolkit's default font, set to the forms' face at the default size.
    void dialogsWithoutAFaceDrawTheFormsFace() {
        const QFont was = QApplication::font();
        platform::FontMap::setApplicationFace(QStringLiteral("新細明體"));
        QFileDialog dialog(nullptr, QStringLiteral("另存新檔"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const QString ming = platform::FontMap::family(QStringLiteral("新細明體"));
        QCOMPARE(QFontInfo(dialog.font()).family(), ming);
        QCOMPARE(dialog.font().pointSizeF(), was.pointSizeF());
        for (QLabel* l : dialog.findChildren<QLabel*>()) QCOMPARE(QFontInfo(l->font()).family(), ming);
        testsupport::SaveShot(&dialog, QStringLiteral("file_dialog"));
        QApplication::setFont(was);
    }

    void boxDrawsInTheFormsFace() {
        platform::QtUi ui;
        const QString ming = platform::FontMap::family(QStringLiteral("新細明體"));
        QString labelFace, buttonFace;
        QStringList buttons;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QLabel* l : box->findChildren<QLabel*>())
                if (l->text() == QStringLiteral("確定要離開嗎?")) labelFace = QFontInfo(l->font()).family();
            QPushButton* no = nullptr;
            for (QPushButton* b : box->findChildren<QPushButton*>()) {
                buttons << b->text();
                buttonFace = QFontInfo(b->font()).family();
                if (b->text() == QStringLiteral("否")) no = b;
            }
            testsupport::SaveShot(box, QStringLiteral("msgbox_leave"));
            QVERIFY(no);
            no->click();
        });
        const int answer = ui.msgBox(QStringLiteral("確定要離開嗎?"),
                                     platform::vbYesNo | platform::vbInformation, QStringLiteral("HX60KW"));
        QCOMPARE(answer, int(platform::vbNo));
        QCOMPARE(labelFace, ming);
        QCOMPARE(buttonFace, ming);
        buttons.sort();
        QCOMPARE(buttons, (QStringList{QStringLiteral("否"), QStringLiteral("是")}));
    }
};

QTEST_MAIN(tst_Ui)
#include "tst_Ui.moc"
