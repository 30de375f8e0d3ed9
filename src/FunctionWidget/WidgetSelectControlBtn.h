#pragma once
// A card-like link button: an icon, a name and a chevron, with a soft drop shadow. Used by the home
// page (supported devices, about the application), the support page and the video page's device
// list. The whole card reacts to the pointer; its look follows the dynamic property LinkBtnState
// ("normal", "hover", "pressed", "disabled") and its icon the property LinkBtnStyle.
//
// A click (press and release on the card) emits itemSelect with the id the card was made with.

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

class WidgetSelectControlBtn : public QWidget {
    Q_OBJECT
public:
    // Button types; each picks an icon family (LinkBtnStyle).
    enum BtnType : int {
        BTN_TYPE_SUPPORTED_DEVICES = 0, // "list"
        BTN_TYPE_REPORT = 1,            // "report"
        BTN_TYPE_ABOUT_APP = 2,         // "app"
        BTN_TYPE_PRODUCT = 3,           // "product"
        BTN_TYPE_SERVICE = 4,           // "service"
        BTN_TYPE_DEVICE = 5,            // "HX402D" for names containing "HX402", otherwise no icon style
    };

    // strName may be a LAB_ key (translated, and re-translated on a language change) or a plain
    // text such as a camera name (shown as it is).
    WidgetSelectControlBtn(const QString& strId, const QString& strName, int type, QWidget* parent = nullptr);

    // Sets the icon family for a button type (see BtnType).
    void setIconImage(int type);
    // Writes LinkBtnState on the card, the name and the chevron and re-polishes them.
    void updateStyle(QString state);
    // Shows m_name again, translated when it is a LAB_ key.
    void updateName();

    // The LinkBtnStyle a button type with this name gets; empty for none.
    static QString linkBtnStyleFor(int type, const QString& name);

    QString id() const { return m_id; }
    int index() const { return m_index; }
    QString name() const { return m_name; }
    QString state() const { return m_state; }
    QString linkBtnStyle() const;

signals:
    void itemSelect(QString strId);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* container = nullptr;
    QLabel* widgetIcon = nullptr;
    QLabel* labelName = nullptr;
    QPushButton* pushButtonSelect = nullptr;

    QString m_id;
    int m_index = -1;
    QString m_name;
    QString m_state;
};
