/*
 * Declares seven QObject record classes, one per kind of service entry. Each exposes its JSON keys
 * as string properties: the READ accessor carries the key's exact spelling, while the WRITE setter
 * is camel-cased, so code that fills records by property name goes through the meta-object and
 * never needs the setter names. The records hold nothing but their strings, have no signals and
 * check no values, so whatever text a reply carries is stored unchanged. Lists of them travel as
 * QList<QObject*>, and qobject_cast (as in ServerRecordList::as) recovers the class, which works
 * only because each class declares Q_OBJECT.
 */
#pragma once
// The records of the vendor's web service. Each reply is a JSON array of flat objects whose keys are
// the property names below, spelled exactly as the service spells them (including "Detial"); the
// mapper (JsonCustomTool) creates the records from their meta-objects and fills them through their
// properties. Every property is a string and starts empty.

#include <QObject>
#include <QString>

// One country of the vendor's country list.
class CountryInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId)
    Q_PROPERTY(QString country_abb READ country_abb WRITE setCountryAbb)
    Q_PROPERTY(QString country_name READ country_name WRITE setCountryName)
public:
    // Q_INVOKABLE registers this constructor with the meta-object, which is what lets
    // QMetaObject::newInstance build a record from the class alone; without it, creating the
    // record from its meta-object yields a null object.
    Q_INVOKABLE explicit CountryInfo(QObject* parent = nullptr);

    // Getters return the stored string; a property whose setter is never called reads as empty, so
    // an absent key and an empty value look the same to callers.
    QString id() const { return m_strId; }
    void setId(const QString& value) { m_strId = value; }
    // exchangeLanguageToCountryId tests whether the lowercased region of a language contains this
    // text with a case-sensitive match, so only a lowercase abbreviation such as "us" can match
    // "en-US".
    QString country_abb() const { return m_strCountryAbb; }
    void setCountryAbb(const QString& value) { m_strCountryAbb = value; }
    QString country_name() const { return m_strCountryName; }
    void setCountryName(const QString& value) { m_strCountryName = value; }

private:
    // Backing store of the three properties; default-constructed, so a record that was never
    // filled answers isEmpty() for each of them.
    QString m_strId;
    QString m_strCountryAbb;
    QString m_strCountryName;
};

// One product category.
class BigClassInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId)
    Q_PROPERTY(QString category READ category WRITE setCategory)
    Q_PROPERTY(QString date READ date WRITE setDate)
public:
    // Invokable for the same reason as the other records: creation from the meta-object needs it.
    Q_INVOKABLE explicit BigClassInfo(QObject* parent = nullptr);

    QString id() const { return m_strId; }
    void setId(const QString& value) { m_strId = value; }
    QString category() const { return m_strCategory; }
    void setCategory(const QString& value) { m_strCategory = value; }
    // The date stays text as the service sent it; nothing here parses or validates it.
    QString date() const { return m_strDate; }
    void setDate(const QString& value) { m_strDate = value; }

private:
    QString m_strId;
    QString m_strCategory;
    QString m_strDate;
};

// One product sub-category.
class SmallClassInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId)
    Q_PROPERTY(QString category_s READ category_s WRITE setCategoryS)
    Q_PROPERTY(QString date READ date WRITE setDate)
public:
    // Invokable so the record can be created from its meta-object.
    Q_INVOKABLE explicit SmallClassInfo(QObject* parent = nullptr);

    QString id() const { return m_strId; }
    void setId(const QString& value) { m_strId = value; }
    // The property is named category_s while its setter is setCategoryS; the property system links
    // them through the Q_PROPERTY declaration, not through the names.
    QString category_s() const { return m_strCategoryS; }
    void setCategoryS(const QString& value) { m_strCategoryS = value; }
    QString date() const { return m_strDate; }
    void setDate(const QString& value) { m_strDate = value; }

private:
    QString m_strId;
    QString m_strCategoryS;
    QString m_strDate;
};

// One product the vendor supports.
class SupportProductInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId)
    Q_PROPERTY(QString p_name READ p_name WRITE setPName)
    Q_PROPERTY(QString p_model READ p_model WRITE setPModel)
    Q_PROPERTY(QString web_url READ web_url WRITE setWebUrl)
    Q_PROPERTY(QString d_pnpid READ d_pnpid WRITE setDPnpid)
    Q_PROPERTY(QString img READ img WRITE setImg)
    Q_PROPERTY(QString img_cn READ img_cn WRITE setImgCn)
public:
    // Invokable so the record can be created from its meta-object.
    Q_INVOKABLE explicit SupportProductInfo(QObject* parent = nullptr);

    QString id() const { return m_strId; }
    void setId(const QString& value) { m_strId = value; }
    QString p_name() const { return m_strPName; }
    void setPName(const QString& value) { m_strPName = value; }
    QString p_model() const { return m_strPModel; }
    void setPModel(const QString& value) { m_strPModel = value; }
    QString web_url() const { return m_strWebUrl; }
    void setWebUrl(const QString& value) { m_strWebUrl = value; }
    // Kept as the raw text of the service's d_pnpid key; no format is checked.
    QString d_pnpid() const { return m_strDPnpid; }
    void setDPnpid(const QString& value) { m_strDPnpid = value; }
    QString img() const { return m_strImg; }
    void setImg(const QString& value) { m_strImg = value; }
    QString img_cn() const { return m_strImgCn; }
    void setImgCn(const QString& value) { m_strImgCn = value; }

private:
    // Seven strings, one per property, all starting empty.
    QString m_strId;
    QString m_strPName;
    QString m_strPModel;
    QString m_strWebUrl;
    QString m_strDPnpid;
    QString m_strImg;
    QString m_strImgCn;
};

// One operating system the vendor builds downloads for.
class SupportOsTypeInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId)
    Q_PROPERTY(QString os READ os WRITE setOs)
public:
    // Invokable so the record can be created from its meta-object.
    Q_INVOKABLE explicit SupportOsTypeInfo(QObject* parent = nullptr);

    QString id() const { return m_strId; }
    void setId(const QString& value) { m_strId = value; }
    // exchangeX64OsId and linuxOsId read this text by substring: the requested version and "x64"
    // are matched case-sensitively, "Linux" and the CPU tag without regard to case; the id of the
    // chosen entry is what they return.
    QString os() const { return m_strOs; }
    void setOs(const QString& value) { m_strOs = value; }

private:
    QString m_strId;
    QString m_strOs;
};

// One kind of download.
class DownloadTypeInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString id READ id WRITE setId)
    Q_PROPERTY(QString show_d_name READ show_d_name WRITE setShowDName)
public:
    // Invokable so the record can be created from its meta-object.
    Q_INVOKABLE explicit DownloadTypeInfo(QObject* parent = nullptr);

    QString id() const { return m_strId; }
    void setId(const QString& value) { m_strId = value; }
    QString show_d_name() const { return m_strShowDName; }
    void setShowDName(const QString& value) { m_strShowDName = value; }

private:
    QString m_strId;
    QString m_strShowDName;
};

// One download the vendor offers for a product (firmware package, application installer).
class ReturnDetialInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString version READ version WRITE setVersion)
    Q_PROPERTY(QString os READ os WRITE setOs)
    Q_PROPERTY(QString description READ description WRITE setDescription)
    Q_PROPERTY(QString download_global READ download_global WRITE setDownloadGlobal)
    Q_PROPERTY(QString download_ftp READ download_ftp WRITE setDownloadFtp)
    Q_PROPERTY(QString zip_name READ zip_name WRITE setZipName)
    Q_PROPERTY(QString url READ url WRITE setUrl)
    Q_PROPERTY(QString show_download READ show_download WRITE setShowDownload)
    Q_PROPERTY(QString show_date READ show_date WRITE setShowDate)
    Q_PROPERTY(QString p_id READ p_id WRITE setPId)
    Q_PROPERTY(QString p_name READ p_name WRITE setPName)
    Q_PROPERTY(QString p_model READ p_model WRITE setPModel)
    Q_PROPERTY(QString p_category READ p_category WRITE setPCategory)
    Q_PROPERTY(QString p_category_s READ p_category_s WRITE setPCategoryS)
    Q_PROPERTY(QString country READ country WRITE setCountry)
    Q_PROPERTY(QString type_os READ type_os WRITE setTypeOs)
    Q_PROPERTY(QString show_beta READ show_beta WRITE setShowBeta)
    Q_PROPERTY(QString teach_url READ teach_url WRITE setTeachUrl)
public:
    // Invokable so the record can be created from its meta-object; sendRequestForDownloadInfo
    // hands lists of these records to its caller.
    Q_INVOKABLE explicit ReturnDetialInfo(QObject* parent = nullptr);

    // All eighteen properties are text, including the flag-like and date-like ones; no conversion
    // happens here, so a caller that compares versions or dates must parse them itself.
    QString version() const { return m_strVersion; }
    void setVersion(const QString& value) { m_strVersion = value; }
    QString os() const { return m_strOs; }
    void setOs(const QString& value) { m_strOs = value; }
    QString description() const { return m_strDescription; }
    void setDescription(const QString& value) { m_strDescription = value; }
    QString download_global() const { return m_strDownloadGlobal; }
    void setDownloadGlobal(const QString& value) { m_strDownloadGlobal = value; }
    QString download_ftp() const { return m_strDownloadFtp; }
    void setDownloadFtp(const QString& value) { m_strDownloadFtp = value; }
    QString zip_name() const { return m_strZipName; }
    void setZipName(const QString& value) { m_strZipName = value; }
    QString url() const { return m_strUrl; }
    void setUrl(const QString& value) { m_strUrl = value; }
    QString show_download() const { return m_strShowDownload; }
    void setShowDownload(const QString& value) { m_strShowDownload = value; }
    QString show_date() const { return m_strShowDate; }
    void setShowDate(const QString& value) { m_strShowDate = value; }
    QString p_id() const { return m_strPId; }
    void setPId(const QString& value) { m_strPId = value; }
    QString p_name() const { return m_strPName; }
    void setPName(const QString& value) { m_strPName = value; }
    QString p_model() const { return m_strPModel; }
    void setPModel(const QString& value) { m_strPModel = value; }
    QString p_category() const { return m_strPCategory; }
    void setPCategory(const QString& value) { m_strPCategory = value; }
    QString p_category_s() const { return m_strPCategoryS; }
    void setPCategoryS(const QString& value) { m_strPCategoryS = value; }
    QString country() const { return m_strCountry; }
    void setCountry(const QString& value) { m_strCountry = value; }
    QString type_os() const { return m_strTypeOs; }
    void setTypeOs(const QString& value) { m_strTypeOs = value; }
    QString show_beta() const { return m_strShowBeta; }
    void setShowBeta(const QString& value) { m_strShowBeta = value; }
    QString teach_url() const { return m_strTeachUrl; }
    void setTeachUrl(const QString& value) { m_strTeachUrl = value; }

private:
    // One string per property; a record whose reply omitted a key keeps that field empty.
    QString m_strVersion;
    QString m_strOs;
    QString m_strDescription;
    QString m_strDownloadGlobal;
    QString m_strDownloadFtp;
    QString m_strZipName;
    QString m_strUrl;
    QString m_strShowDownload;
    QString m_strShowDate;
    QString m_strPId;
    QString m_strPName;
    QString m_strPModel;
    QString m_strPCategory;
    QString m_strPCategoryS;
    QString m_strCountry;
    QString m_strTypeOs;
    QString m_strShowBeta;
    QString m_strTeachUrl;
};
