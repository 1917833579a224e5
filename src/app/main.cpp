#include "app/App.h"
#include "app/FileTypes.h"
#include "mainwindow/MainWindow.h"

#include <unistd.h>

int main(int argc, char** argv) {
    FileTypes::_Initialize();
    // The person record's map view (Qt WebEngine) shares its OpenGL contexts
    // with the windows; this must be set before the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The web engine will not start its sandbox under the root account and
    // would leave the Map tab blank; a root session has nothing left for
    // that sandbox to protect, so the map runs without it there.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    App application(argc, argv);
    // The end of the session (SIGTERM), Ctrl+C and a closed terminal quit the
    // program the normal way: the frame and the preferences are saved.
    application.QuitOnSignals();
    if (!application.Event_Open())
        return 1;

    MainWindow window;
    window.show();
    const int result = application.exec();

    application.Event_Close();
    return result;
}
