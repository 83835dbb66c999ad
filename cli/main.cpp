// divaveviv-cli: the command-line companion.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::printf("Usage: divaveviv-cli COMMAND ...\n");
    return 0;
}
