/*
 * Exercises an object through Qt's meta-object system, without knowing its class. `sweep` climbs
 * from the object's own class to its bases, reads each property and hands each eligible method to
 * `call`, which builds default arguments with `make`, invokes the method directly and notes the
 * label. What was touched ends in `reached`, what could not be built in `unmade`. Both lists grow
 * over repeated sweeps, so one instance can gather several objects.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace corvanta::testing {

// What QML can reach on an object: every property and every public method or slot its own C++
// classes declare (those named with `prefix`; QML and Qt classes are left out), each argument
// made by its type's default (pointers null). The names are reported as "Class::member".
struct MetaObjectSweep {
    // Compared with the start of the full class name, namespace included.
    QByteArray prefix = "corvanta::";
    // Members not to call, by name ("dispose", or "Class::member" for one class).
    QSet<QByteArray> skipped;
    QStringList reached;
    // Methods whose argument types the sweep cannot make.
    QStringList unmade;

    void sweep(QObject* object) {
        // A property read or a called method may delete the object; each loop checks this guard
        // before it touches the object again.
        const QPointer<QObject> guard(object);
        for (const QMetaObject* meta = object->metaObject(); meta && guard;
             meta = meta->superClass()) {
            if (!QByteArray(meta->className()).startsWith(prefix)) {
                // Goes on rather than stopping: a QML type's generated class fails the prefix, but
                // the C++ class it extends comes further up.
                continue;
            }
            // Starting at the offset leaves out inherited members, which their own class's turn
            // covers. With an offset of 5 and a count of 8, indexes 5 to 7 are read.
            for (int i = meta->propertyOffset(); i < meta->propertyCount() && guard; ++i) {
                const QMetaProperty property = meta->property(i);
                if (!isSkipped(meta, property.name())) {
                    property.read(object);
                    reached << name(meta, property.name());
                }
            }
            for (int i = meta->methodOffset(); i < meta->methodCount() && guard; ++i) {
                const QMetaMethod method = meta->method(i);
                const bool callable = method.methodType() == QMetaMethod::Method ||
                                      method.methodType() == QMetaMethod::Slot;
                // Signals fail the type test, so the sweep does not emit them itself. Skipping
                // goes by bare name and so covers all overloads, whereas the labels in `reached`
                // carry the full signature.
                if (callable && method.access() == QMetaMethod::Public &&
                    !isSkipped(meta, method.name())) {
                    call(object, meta, method);
                }
            }
        }
    }

private:
    // A default value of one type, freed with the sweep's call.
    struct Value {
        QMetaType type;
        QByteArray typeName;
        // Holds the created value of a non-pointer type and stays null for a pointer type, for
        // which `pointer` is the storage instead.
        void* data = nullptr;
        void* pointer = nullptr;
        ~Value() {
            if (data) {
                type.destroy(data);
            }
        }
        // Qt wants the address of the argument's storage; for a pointer type that is the address
        // of the null pointer, not null itself.
        void* address() { return (type.flags() & QMetaType::IsPointer) ? &pointer : data; }
    };

    static QString name(const QMetaObject* meta, const QByteArray& member) {
        return QString::fromLatin1(meta->className()) + QStringLiteral("::") +
               QString::fromLatin1(member);
    }
    bool isSkipped(const QMetaObject* meta, const QByteArray& member) const {
        return skipped.contains(member) ||
               skipped.contains(QByteArray(meta->className()) + "::" + member);
    }
    static bool make(Value& value, QMetaType type) {
        value.type = type;
        if (!type.isValid()) {
            // An invalid type is one Qt has no registration for, so no storage can be made.
            return false;
        }
        if (!(type.flags() & QMetaType::IsPointer)) {
            value.data = type.create();
            // Null when the type cannot be default-constructed.
            return value.data != nullptr;
        }
        return true;
    }

    void call(QObject* object, const QMetaObject* meta, const QMetaMethod& method) {
        const QString label = name(meta, method.methodSignature());
        // `invoke` below is given ten argument slots, so a longer signature is reported instead of
        // called.
        if (method.parameterCount() > 10) {
            unmade << label;
            return;
        }
        // The generic arguments keep raw addresses into each value, including its type name.
        // Holding the values by pointer keeps those addresses fixed while the vector grows, and
        // the vector must outlive the invocation.
        std::vector<std::unique_ptr<Value>> values;
        std::array<QGenericArgument, 10> arguments;
        for (int p = 0; p < method.parameterCount(); ++p) {
            auto value = std::make_unique<Value>();
            if (!make(*value, method.parameterMetaType(p))) {
                unmade << label;
                return;
            }
            value->typeName = method.parameterTypeName(p);
            arguments[p] = QGenericArgument(value->typeName.constData(), value->address());
            values.push_back(std::move(value));
        }
        Value result;
        QGenericReturnArgument returned;
        // A void method keeps the empty return argument; any other needs storage of its exact type
        // for the result, which `result` frees on return.
        if (method.returnMetaType().id() != QMetaType::Void) {
            if (!make(result, method.returnMetaType())) {
                unmade << label;
                return;
            }
            returned = QGenericReturnArgument(method.typeName(), result.address());
        }
        method.invoke(object, Qt::DirectConnection, returned, arguments[0], arguments[1],
                      arguments[2], arguments[3], arguments[4], arguments[5], arguments[6],
                      arguments[7], arguments[8], arguments[9]);
        reached << label;
    }
};

}  // namespace corvanta::testing
