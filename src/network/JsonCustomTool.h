#pragma once
// Maps the vendor service's JSON replies onto record objects through their Qt properties: each JSON
// key fills the property of the same name. Stateless.
//
// The service sends text for every field, and whole numbers for the records' ids. A value of any
// other type (a number as a version, a boolean, an array or object where text belongs, an element
// that is not an object) makes the whole answer malformed: a field's type is part of what the
// service promises, and a value taken for something else (a number 5 read as version "5") must not
// reach a decision.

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
    // One new object of `type` per array element, in order. Text that is not JSON, a document that
    // is not an array, or a value of the wrong type gives an empty list, `wellFormed` (when given)
    // false and one log line. The caller owns the objects.
    static QList<QObject*> fromJsonArray(const QMetaObject* type, const QString& json, bool* wellFormed = nullptr);
    // Whether `value` is of a type `property` takes (above); null and absent values always are.
    static bool acceptsValue(const QJsonValue& value, const QMetaProperty& property);
    // A new object of `type` (through its invokable default constructor) with every writable property
    // of the class's own that `object` has a member for. nullptr when the class cannot be created.
    static QObject* fromJson(const QMetaObject* type, const QJsonObject& object);
    // The value to write into `property`: a JSON object becomes a new object of the property's class,
    // an array is not converted (empty variant), anything else is the JSON value's variant.
    static QVariant jsonValueToProperty(const QJsonValue& value, const QMetaProperty& property);
};
