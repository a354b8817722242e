#include "kit/ui/imports_ahead.h"

#include <QtGlobal>

#include <thread>

#if defined(Q_OS_LINUX)
#include <dlfcn.h>
#endif

namespace korvane::kit {

QStringList import_libraries() {
#if defined(Q_OS_LINUX)
    // Each registers its module as it loads, so that the import need not open the module's plugin too.
    const QString major = QString::number(QT_VERSION_MAJOR);
    return {QStringLiteral("libQt%1QuickLayouts.so.%1").arg(major), QStringLiteral("libQt%1QmlWorkerScript.so.%1").arg(major)};
#else
    return {};
#endif
}

bool load_libraries(const QStringList& libraries) {
    bool all = true;
#if defined(Q_OS_LINUX)
    // Never closed: Qt takes the same handles when it imports the modules, and keeps them.
    for (const QString& name : libraries) all = dlopen(name.toLocal8Bit().constData(), RTLD_LAZY | RTLD_LOCAL) && all;
#else
    all = libraries.isEmpty();
#endif
    return all;
}

void load_imports_ahead() {
    const QStringList libraries = import_libraries();
    if (libraries.isEmpty()) return;
    // Detached: nothing waits for it, since Qt's own loading of the same libraries waits on the loader's
    // lock for this one to finish, and a program that ends first simply ends it.
    std::thread([libraries] { load_libraries(libraries); }).detach();
}

}  // namespace korvane::kit
