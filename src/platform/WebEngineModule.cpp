#include "WebEngineModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWebModule, "vg.web.module", QtInfoMsg)

namespace {

// The engine shares OpenGL contexts with the widgets, and the attribute must be set before the
// application object exists: set here, when the program loads, although the engine itself comes later.
void shareOpenGLContexts()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}
Q_CONSTRUCTOR_FUNCTION(shareOpenGLContexts)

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
