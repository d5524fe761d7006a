// vx_gallery: shows every control of the library. With --screenshot FILE it
// saves the window as a PNG and ends.

#include "GalleryWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QStyleFactory>
#include <QTimer>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The classic flat button face the controls were drawn for, unless a
    // style is asked for (-style, QT_STYLE_OVERRIDE).
    const bool styleAskedFor = qEnvironmentVariableIsSet("QT_STYLE_OVERRIDE") ||
                               QCoreApplication::arguments().contains(QStringLiteral("-style"));
    if (!styleAskedFor) {
        if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
            QApplication::setStyle(style);
    }

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Save the window to FILE and quit."),
                                  QStringLiteral("FILE"));
    parser.addOption(screenshot);
    parser.process(app);

    GalleryWindow window;
    window.show();
    if (parser.isSet(screenshot)) {
        const QString file = parser.value(screenshot);
        QTimer::singleShot(300, &window, [&window, file] {
            const bool saved = window.grab().save(file, "PNG");
            QApplication::exit(saved ? 0 : 1);
        });
    }
    return app.exec();
}
