/*
 * Calls a method by name through Qt's meta-object system. findMethod picks a plain invokable
 * method or slot with the given name and argument count. performSelector then converts each
 * argument to that parameter's meta type and invokes the method directly on the calling thread.
 * When the method has a result, it is written into a default-built QVariant of the return type.
 */
#include "ObjectAddition.h"

#include <QMetaMethod>

#include <array>

namespace {

QMetaMethod findMethod(const QMetaObject *meta, const QByteArray &name, qsizetype argumentCount)
{
    // Scans from the highest index down, so a method of the most derived class is found before a
    // base-class method with the same name and count; signals and constructors are skipped.
    for (int i = meta->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod method = meta->method(i);
        const bool callable = method.methodType() == QMetaMethod::Method || method.methodType() == QMetaMethod::Slot;
        if (callable && method.name() == name && method.parameterCount() == argumentCount)
            return method;
    }
    return {};
}

} // namespace

namespace ObjectAddition {

QVariant performSelector(QObject *receiver, const QByteArray &name, const QVariantList &arguments)
{
    // QMetaMethod::invoke takes at most ten generic arguments, so a longer list cannot be passed.
    if (!receiver || arguments.size() > 10)
        return {};
    const QMetaMethod method = findMethod(receiver->metaObject(), name, arguments.size());
    if (!method.isValid())
        return {};

    QVariantList converted = arguments;
    // QGenericArgument keeps only a pointer to its type name: the names must live until the call.
    std::array<QByteArray, 10> typeNames;
    std::array<QGenericArgument, 10> passed{};
    for (int i = 0; i < converted.size(); ++i) {
        // A failed conversion ends the call before anything is invoked; slots past the argument
        // count stay empty and invoke treats them as absent.
        if (!converted[i].convert(method.parameterMetaType(i)))
            return {};
        typeNames[i] = method.parameterTypeName(i);
        passed[i] = QGenericArgument(typeNames[i].constData(), converted[i].constData());
    }

    const QMetaType resultType = method.returnMetaType();
    // A void or unknown return type gets no return slot, so the result stays an invalid QVariant
    // even when the call succeeds.
    const bool hasResult = resultType.isValid() && resultType.id() != QMetaType::Void;
    // QVariant(resultType) holds a default value of the return type, and the call writes its
    // result into that storage.
    QVariant result = hasResult ? QVariant(resultType) : QVariant();
    const QGenericReturnArgument returned = hasResult ? QGenericReturnArgument(method.typeName(), result.data())
                                                      : QGenericReturnArgument();
    const bool called = method.invoke(receiver, Qt::DirectConnection, returned, passed[0], passed[1], passed[2],
                                      passed[3], passed[4], passed[5], passed[6], passed[7], passed[8], passed[9]);
    return called && hasResult ? result : QVariant();
}

} // namespace ObjectAddition
