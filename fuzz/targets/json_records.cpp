// The vendor service's JSON answers, mapped onto its record classes by their Qt properties, and the
// pick of the newest offer from a download answer (the application and firmware update checks).
#include "FuzzSupport.h"

#include "Util/ServiceText.h"
#include "network/JsonCustomTool.h"
#include "network/NewestOffer.h"
#include "network/VelmiraRecords.h"
#include "network/VelmiraServerController.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Every list the program loads from the service, with the class it maps it onto.
const QMetaObject* const kRecordTypes[] = {
    &CountryInfo::staticMetaObject,        &BigClassInfo::staticMetaObject,
    &SmallClassInfo::staticMetaObject,     &SupportProductInfo::staticMetaObject,
    &SupportOsTypeInfo::staticMetaObject,  &DownloadTypeInfo::staticMetaObject,
    &ReturnDetialInfo::staticMetaObject,
};

// The version the program compares offers against.
const QString kCurrentVersion = QStringLiteral("1.0.1.0");

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    lumiofuzz::initQt(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The program hands the mapper the reply body decoded as UTF-8.
    const QString body = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body.toUtf8(), &error);
    const bool isArray = error.error == QJsonParseError::NoError && document.isArray();
    const QJsonArray array = isArray ? document.array() : QJsonArray();

    for (const QMetaObject* type : kRecordTypes) {
        bool wellFormed = false;
        const QList<QObject*> records = JsonCustomTool::fromJsonArray(type, body, &wellFormed);
        // One record per element of a well-formed array answer, nothing for anything else; an
        // answer with an element that is no object, or a member of a type its field does not take,
        // is not well formed.
        FUZZ_CHECK(!wellFormed || isArray);
        FUZZ_CHECK(records.size() == (wellFormed ? array.size() : 0));
        for (qsizetype i = 0; wellFormed && i < array.size(); ++i) {
            FUZZ_CHECK(array[i].isObject());
            const QJsonObject object = array[i].toObject();
            for (int p = type->propertyOffset(); p < type->propertyCount(); ++p)
                FUZZ_CHECK(JsonCustomTool::acceptsValue(object.value(QLatin1String(type->property(p).name())),
                                                        type->property(p)));
        }
        for (qsizetype i = 0; i < records.size(); ++i) {
            const QObject* record = records[i];
            FUZZ_CHECK(record && record->metaObject() == type);
            // Every text member reaches the property of its name unchanged.
            const QJsonObject object = array[i].toObject();
            for (int p = type->propertyOffset(); p < type->propertyCount(); ++p) {
                const QMetaProperty property = type->property(p);
                const QJsonValue member = object.value(QLatin1String(property.name()));
                if (member.isString())
                    FUZZ_CHECK(property.read(record).toString() == member.toString());
            }
        }
        if (type == &ReturnDetialInfo::staticMetaObject) {
            // The newest offer is a well-formed version newer than ours, and no well-formed offer is
            // newer than it (offers whose version is not digits and dots are never taken).
            const NewestOffer offer = VendorOffers::newestOf(records, kCurrentVersion);
            FUZZ_CHECK(offer.bAnswered);
            if (offer.isNewer()) {
                FUZZ_CHECK(ServiceText::isVersion(offer.strVersion));
                FUZZ_CHECK(VelmiraServerController::versionCompare(offer.strVersion, kCurrentVersion) == 1);
                for (const QObject* record : records) {
                    const QString version = static_cast<const ReturnDetialInfo*>(record)->version();
                    if (ServiceText::isVersion(version))
                        FUZZ_CHECK(VelmiraServerController::versionCompare(version, offer.strVersion) != 1);
                }
            }
        }
        qDeleteAll(records);
    }
    return 0;
}
