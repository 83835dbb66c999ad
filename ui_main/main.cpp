// The desktop program. It takes no command-line arguments.
#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return 0;
}
