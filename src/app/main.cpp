// The console's executable: wires the folders together and starts.
#include <QApplication>

#include "base/bmKWEN.h"
#include "console/fmKWEN.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    return bmKWEN::Main([] { return new fmKWEN; });
}
