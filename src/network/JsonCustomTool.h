#pragma once
// Maps the vendor service's JSON replies onto record objects through their Qt properties: each JSON
// key fills the property of the same name. Stateless.

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QVariant>

class JsonCustomTool {
public:
    // One new object of `type` per array element, in order. Text that is not JSON, or a document
    // that is not an array, gives an empty list. The caller owns the objects.
    static QList<QObject*> fromJsonArray(const QMetaObject* type, const QString& json);
    // A new object of `type` (through its invokable default constructor) with every writable property
    // of the class's own that `object` has a member for. nullptr when the class cannot be created.
    static QObject* fromJson(const QMetaObject* type, const QJsonObject& object);
    // The value to write into `property`: a JSON object becomes a new object of the property's class,
    // an array is not converted (empty variant), anything else is the JSON value's variant.
    static QVariant jsonValueToProperty(const QJsonValue& value, const QMetaProperty& property);
};
