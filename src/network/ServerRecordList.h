#pragma once
// One reference list of the vendor service as it was loaded. It owns its records and never changes
// once published, so a reader on any thread may keep using the list it took while a reload on
// another thread publishes a new one; the last holder releases the records.

#include <QList>
#include <QObject>

#include <memory>

class ServerRecordList {
public:
    explicit ServerRecordList(QList<QObject*> records = {}) : m_records(std::move(records)) {}
    ~ServerRecordList() { qDeleteAll(m_records); }
    ServerRecordList(const ServerRecordList&) = delete;
    ServerRecordList& operator=(const ServerRecordList&) = delete;

    const QList<QObject*>& records() const { return m_records; }
    qsizetype size() const { return m_records.size(); }
    bool isEmpty() const { return m_records.isEmpty(); }

    // The records as their class (nullptr entries are never stored).
    template <class T>
    QList<const T*> as() const {
        QList<const T*> out;
        out.reserve(m_records.size());
        for (QObject* record : m_records)
            if (const T* typed = qobject_cast<const T*>(record))
                out.append(typed);
        return out;
    }

private:
    const QList<QObject*> m_records;
};

using ServerRecordListPtr = std::shared_ptr<const ServerRecordList>;
