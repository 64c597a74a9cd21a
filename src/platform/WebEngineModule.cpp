#include "WebEngineModule.h"

#include "WebEngineSandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QLoggingCategory>
#include <QOpenGLContext>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcWebModule, "vg.web.module", QtInfoMsg)

// QtGui's own setter of the context that QOpenGLContext::globalShareContext() gives (exported for the web
// engine, which declares it the same way).
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);
QT_END_NAMESPACE

namespace {

QOpenGLContext *g_shareContext = nullptr;

// The engine hands its frames to the widgets through a context shared with theirs. Qt makes one as the
// application starts when Qt::AA_ShareOpenGLContexts is set before it, which on X11 loads and sets up
// OpenGL ahead of the first window; the engine's own start-up does the same once the application runs,
// as here: before its libraries load, so that they find the context.
void shareOpenGLContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    g_shareContext = new QOpenGLContext;
    g_shareContext->setFormat(QSurfaceFormat::defaultFormat());
    // Without OpenGL the context stays invalid and the engine draws in software.
    if (!g_shareContext->create())
        qCInfo(lcWebModule) << "no OpenGL for the web engine; it draws in software";
    qt_gl_set_global_share_context(g_shareContext);
    // Qt warns that the attribute belongs before the application object, where it would set up OpenGL at
    // start; set now, it tells the engine's widgets that the context above is there to share with.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qInstallMessageHandler(previous);
    // Deleted while the application still has its platform.
    qAddPostRoutine([] {
        if (QOpenGLContext::globalShareContext() == g_shareContext)
            qt_gl_set_global_share_context(nullptr);
        delete g_shareContext;
        g_shareContext = nullptr;
    });
}

struct Module
{
    bool tried = false;
    CreateWebViewFunction create = nullptr;
};

Module &module()
{
    static Module loaded;
    return loaded;
}

} // namespace

namespace WebEngineModule {

QString path()
{
    const QString given = qEnvironmentVariable("VG_WEBENGINE_MODULE");
    if (!given.isEmpty())
        return given;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libvgwebengine.so"));
}

bool load()
{
    Module &current = module();
    if (current.tried)
        return current.create;
    current.tried = true;
    // Before anything of the engine starts: as root its sandbox would end the process on the first page.
    WebEngineSandbox::apply(geteuid());
    shareOpenGLContexts();
    // Kept for the process: views made by it may live until the end.
    QLibrary library(path());
    library.setLoadHints(QLibrary::PreventUnloadHint);
    current.create = reinterpret_cast<CreateWebViewFunction>(library.resolve(kCreateWebViewSymbol));
    if (!current.create)
        qCWarning(lcWebModule) << "the web engine module is not usable:" << library.errorString();
    return current.create;
}

bool isLoaded()
{
    return module().create;
}

WebViewBackend *createView(QWidget *parent)
{
    return load() ? module().create(parent) : nullptr;
}

} // namespace WebEngineModule
