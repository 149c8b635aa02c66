#include <QApplication>
#include <QLabel>

#include <cstring>
#include <iostream>

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "NUBO " << NUBO_VERSION << '\n';
            return 0;
        }
    }
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("DATAﾒﾓﾘｰｼｽﾃﾑ NUBO"));
    label.setWindowTitle(QStringLiteral("DATAﾒﾓﾘｰｼｽﾃﾑ NUBO"));
    label.resize(480, 200);
    label.show();
    return app.exec();
}
