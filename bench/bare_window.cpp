// The toolkit's floor for the start-up benchmark: a Qt Widgets program whose one window holds one
// label, built with the console's compiler flags against the same Qt.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("KWEN"));
    label.show();
    return QApplication::exec();
}
