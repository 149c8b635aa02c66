#include <QApplication>

#include <cstring>
#include <iostream>

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "NUBO SetUp\n";
            return 0;
        }
    }
    QApplication app(argc, argv);
    return 0;
}
