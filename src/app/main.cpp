#include "app/widgets/App.h"
#include "mainwindow/MainWindow.h"

int main(int argc, char** argv) {
    App::PrepareProcess();
    App application(argc, argv);
    // The end of the session (SIGTERM), Ctrl+C and a closed terminal quit the
    // program the normal way: the frame and the preferences are saved.
    application.QuitOnSignals();
    if (!application.Event_Open())
        return 1;

    MainWindow window(application.windowServices(), MainWindow::Opening::AfterFirstPaint);
    window.show();
    const int result = application.exec();

    application.Event_Close();
    return result;
}
