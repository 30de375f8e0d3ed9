#include "network/JsonCustomTool.h"

#include "Util/Log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace {

// The first member of `object` whose type the matching property of `type` does not take; empty when
// all are fine.
QString wrongTypedMember(const QMetaObject* type, const QJsonObject& object) {
    for (int i = type->propertyOffset(); i < type->propertyCount(); ++i) {
        const QMetaProperty property = type->property(i);
        const auto member = object.constFind(QLatin1String(property.name()));
        if (member != object.constEnd() && !JsonCustomTool::acceptsValue(member.value(), property))
            return QLatin1String(property.name());
    }
    return QString();
}

} // namespace

QList<QObject*> JsonCustomTool::fromJsonArray(const QMetaObject* type, const QString& json, bool* wellFormed) {
    QList<QObject*> list;
    if (wellFormed)
        *wellFormed = false;
    if (type == nullptr)
        return list;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        LOG(INFO) << "JsonCustomTool::fromJsonArray" << " parse error = " << static_cast<int>(error.error);
        return list;
    }
    if (!document.isArray()) {
        LOG(INFO) << "JsonCustomTool::fromJsonArray malformed answer: not an array";
        return list;
    }
    const QJsonArray array = document.array();
    // Checked in full first, so a refused answer makes no objects and logs one line.
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonValue element = array.at(i);
        const QString wrong =
            element.isObject() ? wrongTypedMember(type, element.toObject()) : QStringLiteral("(element)");
        if (!wrong.isEmpty()) {
            LOG(INFO) << "JsonCustomTool::fromJsonArray malformed answer: wrong type, record = " << i
                      << ", field = " << wrong;
            return list;
        }
    }
    for (const QJsonValue& element : array) {
        if (QObject* object = fromJson(type, element.toObject()))
            list.append(object);
    }
    if (wellFormed)
        *wellFormed = true;
    return list;
}

bool JsonCustomTool::acceptsValue(const QJsonValue& value, const QMetaProperty& property) {
    if (value.isNull() || value.isUndefined())
        return true;
    const QMetaType metaType = property.metaType();
    if (metaType.flags() & QMetaType::PointerToQObject)
        return value.isObject();
    if (metaType.id() != QMetaType::QString)
        return !value.isObject() && !value.isArray();
    if (value.isString())
        return true;
    // Record ids come as whole numbers from the service's lists; no other text field is a number.
    if (value.isDouble() && qstrcmp(property.name(), "id") == 0) {
        const double number = value.toDouble();
        return std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 9.0e15;
    }
    return false;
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
