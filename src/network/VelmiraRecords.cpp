/*
 * Defines the invokable constructors of the service records; each only hands its parent to
 * QObject, so every string member starts as an empty QString until the mapper sets it.
 */
#include "network/VelmiraRecords.h"

CountryInfo::CountryInfo(QObject* parent) : QObject(parent) {}
BigClassInfo::BigClassInfo(QObject* parent) : QObject(parent) {}
SmallClassInfo::SmallClassInfo(QObject* parent) : QObject(parent) {}
SupportProductInfo::SupportProductInfo(QObject* parent) : QObject(parent) {}
SupportOsTypeInfo::SupportOsTypeInfo(QObject* parent) : QObject(parent) {}
DownloadTypeInfo::DownloadTypeInfo(QObject* parent) : QObject(parent) {}
ReturnDetialInfo::ReturnDetialInfo(QObject* parent) : QObject(parent) {}
