#pragma once

#include <QMetaObject>
#include <QObject>

namespace shell {

// Connects `signal` of `sender` (written with SIGNAL()) to `method` when the
// sender declares that signal, so that the window works with parts that do
// not (yet) report everything. False when nothing was connected.
inline bool connectIfDeclared(const QObject* sender, const char* signal, const QObject* receiver, const char* method)
{
    if (!sender || !receiver || !signal || !*signal)
        return false;
    const QByteArray normalized = QMetaObject::normalizedSignature(signal + 1);
    if (sender->metaObject()->indexOfSignal(normalized.constData()) < 0)
        return false;
    return QObject::connect(sender, signal, receiver, method);
}

// Whether `object` has the slot or invokable method, by its normalized signature.
inline bool declaresMethod(const QObject* object, const char* signature)
{
    return object && object->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature)) >= 0;
}

} // namespace shell
