#include "network/JsonCustomTool.h"

#include "Util/Log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

QList<QObject*> JsonCustomTool::fromJsonArray(const QMetaObject* type, const QString& json) {
    QList<QObject*> list;
    if (type == nullptr)
        return list;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        LOG(INFO) << "JsonCustomTool::fromJsonArray" << " parse error = " << static_cast<int>(error.error);
        return list;
    }
    if (!document.isArray())
        return list;
    const QJsonArray array = document.array();
    for (const QJsonValue& element : array) {
        // A non-object element maps like an empty object: a record with every property empty.
        if (QObject* object = fromJson(type, element.toObject()))
            list.append(object);
    }
    return list;
}

QObject* JsonCustomTool::fromJson(const QMetaObject* type, const QJsonObject& object) {
    if (type == nullptr)
        return nullptr;
    QObject* instance = type->newInstance();
    if (instance == nullptr) {
        LOG(WARNING) << "JsonCustomTool::fromJson cannot create " << type->className();
        return nullptr;
    }
    // Properties inherited from QObject (objectName) are not part of the wire format.
    for (int i = type->propertyOffset(); i < type->propertyCount(); ++i) {
        const QMetaProperty property = type->property(i);
        if (!property.isWritable())
            continue;
        const auto member = object.constFind(QLatin1String(property.name()));
        if (member == object.constEnd())
            continue;
        property.write(instance, jsonValueToProperty(member.value(), property));
    }
    return instance;
}

QVariant JsonCustomTool::jsonValueToProperty(const QJsonValue& value, const QMetaProperty& property) {
    if (value.isObject()) {
        const QMetaType metaType = property.metaType();
        const QMetaObject* nested = metaType.metaObject();
        // Only a property that holds a pointer to a QObject class can take a nested object.
        if (nested == nullptr || !(metaType.flags() & QMetaType::PointerToQObject))
            return QVariant();
        QObject* child = fromJson(nested, value.toObject());
        if (child == nullptr)
            return QVariant();
        return QVariant(metaType, &child);
    }
    if (value.isArray())
        return QVariant();
    return value.toVariant();
}
