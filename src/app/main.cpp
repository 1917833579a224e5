#include "app/App.h"
#include "app/FileTypes.h"
#include "mainwindow/MainWindow.h"

int main(int argc, char** argv) {
    FileTypes::_Initialize();
    App application(argc, argv);
    if (!application.Event_Open())
        return 1;

    MainWindow window;
    window.show();
    const int result = application.exec();

    application.Event_Close();
    return result;
}
