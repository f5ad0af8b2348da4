// The console's executable: wires the folders together and starts.
#include <QApplication>
#include <QMainWindow>

#include "base/bmKWEN.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);
    return bmKWEN::Main([] {
        // The bare frame of the main form until its pages are built.
        auto* w = new QMainWindow;
        w->setObjectName("fmKWEN");
        w->setWindowTitle("fmHXKW");
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->resize(1024, 768);
        return w;
    });
}
