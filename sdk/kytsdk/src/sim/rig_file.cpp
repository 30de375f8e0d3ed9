// Rig file reader: JSON, checked strictly so that a typo is reported rather than ignored.
#include "sim_model.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace KYTSDK::Internal::Sim {

namespace {

// Indexed by setting number: entry i is the short name a rig file uses for setting i, and
// controlFromName returns that index as the setting. The order therefore has to follow the setting
// numbering, and kDeviceSettingNames must keep the same order.
const char* const kControlNames[DEVICE_SETTING_COUNT] = {
    "brightness",
    "contrast",
    "saturation",
    "hue",
    "gamma",
    "sharpness",
    "white_balance",
    "gain",
    "power_line_frequency",
    "backlight_compensation",
    "exposure",
    "focus",
    "ae_priority",
    "zoom",
    "pan",
    "tilt",
};

// Long spellings that controlFromName also accepts as control keys; entry i names the same setting
// as entry i of kControlNames.
const char* const kDeviceSettingNames[DEVICE_SETTING_COUNT] = {
    "DEVICE_SETTING_BRIGHTNESS",
    "DEVICE_SETTING_CONTRAST",
    "DEVICE_SETTING_SATURATION",
    "DEVICE_SETTING_HUE",
    "DEVICE_SETTING_GAMMA",
    "DEVICE_SETTING_SHARPNESS",
    "DEVICE_SETTING_WHITEBALANCE",
    "DEVICE_SETTING_GAIN",
    "DEVICE_SETTING_POWER_LINE_FREQ",
    "DEVICE_SETTING_BACKLIGHT_COMPENSATION",
    "DEVICE_SETTING_EXPOSURE",
    "DEVICE_SETTING_FOCUS",
    "DEVICE_SETTING_AE_PRIORITY",
    "DEVICE_SETTING_ZOOM",
    "DEVICE_SETTING_PAN",
    "DEVICE_SETTING_TILT",
};

// One format and the text a rig file uses for it; formatName and the capability parser both search
// kFormats in both directions.
struct FormatEntry {
    KytVideoFormat format;
    const char* name;
};
// A numeric format in a rig file is accepted only when it equals one of these values, so a format
// missing here cannot be named either way.
const FormatEntry kFormats[] = {
    {KYT_VIDEO_FORMAT_I420, "I420"},   {KYT_VIDEO_FORMAT_YUY2, "YUY2"}, {KYT_VIDEO_FORMAT_MJPG, "MJPG"},
    {KYT_VIDEO_FORMAT_NV12, "NV12"},   {KYT_VIDEO_FORMAT_H264, "H264"}, {KYT_VIDEO_FORMAT_UYVY, "UYVY"},
    {KYT_VIDEO_FORMAT_RGB24, "RGB24"}, {KYT_VIDEO_FORMAT_BGRA, "BGRA"}, {KYT_VIDEO_FORMAT_GRAY8, "GRAY8"},
    {KYT_VIDEO_FORMAT_P010, "P010"},   {KYT_VIDEO_FORMAT_HEVC, "HEVC"}, {KYT_VIDEO_FORMAT_YVYU, "YVYU"},
    {KYT_VIDEO_FORMAT_NV21, "NV21"},   {KYT_VIDEO_FORMAT_YV12, "YV12"},
};

// A rig error carries the JSON location ("cameras[1].controls.zoom") and the problem.
struct RigError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The problem is reported as one line: a key or text quoted from the file may hold control
// characters (Qt's reader takes a raw line break inside a string), written here as escapes.
[[noreturn]] void fail(const QString& where, const QString& what) {
    // Errors reach the caller as the text of RigError, which parseRig catches and returns. So
    // `where` and `what` are joined first, and the whole line is escaped.
    const QString text = where + ": " + what;
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            line += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            line += QLatin1String("\\r");
        else if (c == QLatin1Char('\t'))
            line += QLatin1String("\\t");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            line += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            line += c;
    }
    throw RigError(line.toStdString());
}

// Refuses the first key of `o` that is not in `allowed`. Keys that are allowed but absent are left
// to the readers that follow.
void checkKeys(const QJsonObject& o, const QString& where, std::initializer_list<const char*> allowed) {
    QSet<QString> ok;
    for (const char* k : allowed)
        ok.insert(QString::fromLatin1(k));
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!ok.contains(it.key()))
            fail(where, QStringLiteral("unknown key \"%1\"").arg(it.key()));
}

QJsonObject object(const QJsonValue& v, const QString& where) {
    if (!v.isObject())
        fail(where, QStringLiteral("must be an object"));
    return v.toObject();
}

// An absent optional key yields `dflt`. A key that is present but not a string fails even when
// optional, reported at where.key; a missing required key is reported at the parent `where`.
QString string(const QJsonObject& o, const char* key, const QString& where, bool required, const QString& dflt = {}) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) {
        if (required)
            fail(where, QStringLiteral("missing \"%1\"").arg(QLatin1String(key)));
        return dflt;
    }
    if (!v.isString())
        fail(where + "." + key, QStringLiteral("must be a string"));
    return v.toString();
}

// A null counts as present rather than absent, so "hdr": null is refused instead of taking the
// default.
bool boolean(const QJsonObject& o, const char* key, const QString& where, bool dflt) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined())
        return dflt;
    if (!v.isBool())
        fail(where + "." + key, QStringLiteral("must be true or false"));
    return v.toBool();
}

// A whole number within lo..hi (by default the range of an int, which is where every rig number
// ends up), written as a JSON number or as a "0x..." or decimal text. Anything else, a fraction or
// a number out of range is refused: a cast would silently wrap it into another value.
long long integerValue(const QJsonValue& v, const QString& where, long long lo = INT_MIN, long long hi = INT_MAX) {
    // Bool, null, array and object values leave `ok` false and fail below.
    long long n = 0;
    bool ok = false;
    if (v.isDouble()) {
        const double d = v.toDouble();
        // The range test comes first: converting a double beyond long long is undefined.
        if (d >= -9.0e18 && d <= 9.0e18 && d == std::floor(d)) {
            n = static_cast<long long>(d);
            ok = true;
        }
    } else if (v.isString()) { // "0x5e1a" or "1234"
        // " 0x1F " trims to "0x1F" and reads as 31. A bare "0x", "-0x5" or "12abc" fails to parse,
        // because toLongLong reports it through `ok`.
        const QString s = v.toString().trimmed();
        n = s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? s.mid(2).toLongLong(&ok, 16)
                                                                   : s.toLongLong(&ok, 10);
    }
    if (!ok)
        fail(where, QStringLiteral("must be a whole number (or a \"0x...\" text)"));
    // Checked after parsing, so a text such as "70000" read as a vendorId is refused against
    // 0..0xffff instead of wrapping.
    if (n < lo || n > hi)
        fail(where, QStringLiteral("%1 is outside %2..%3").arg(n).arg(lo).arg(hi));
    return n;
}

// The cast is exact: integerValue has already bounded the value to the int range by default.
int integer(const QJsonObject& o, const char* key, const QString& where, bool required, int dflt = 0) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) {
        if (required)
            fail(where, QStringLiteral("missing \"%1\"").arg(QLatin1String(key)));
        return dflt;
    }
    return static_cast<int>(integerValue(v, where + "." + key));
}

// Each of the four members goes through integerValue, so fractions and out-of-range numbers are
// refused. Errors name the rect as a whole, not the index of the member.
KytRect rect(const QJsonValue& v, const QString& where) {
    if (!v.isArray() || v.toArray().size() != 4)
        fail(where, QStringLiteral("must be [x, y, width, height]"));
    const QJsonArray a = v.toArray();
    return KytRect{static_cast<int>(integerValue(a[0], where)), static_cast<int>(integerValue(a[1], where)),
                   static_cast<int>(integerValue(a[2], where)), static_cast<int>(integerValue(a[3], where))};
}

// Example: in a 1920x1080 frame, [1900, 0, 40, 10] fails because 1900 + 40 = 1940 > 1920. A zero
// width or height also fails.
void checkRectInFrame(const KytRect& r, const SimCamera& cam, const QString& where) {
    // In 64 bits: x + width must not wrap round to a small number.
    if (r.width < 1 || r.height < 1 || r.x < 0 || r.y < 0 || static_cast<long long>(r.x) + r.width > cam.frameWidth ||
        static_cast<long long>(r.y) + r.height > cam.frameHeight)
        fail(where, QStringLiteral("must lie inside the %1x%2 frame").arg(cam.frameWidth).arg(cam.frameHeight));
}

// A plain number n means n/1, and 0 or a negative number is refused.
KytFrameRate frameRate(const QJsonValue& v, const QString& where) {
    if (v.isDouble()) {
        const int n = static_cast<int>(integerValue(v, where));
        if (n < 1)
            fail(where, QStringLiteral("frame rate must be positive"));
        return {n, 1};
    }
    // Only "num/den" with both parts positive is accepted, so "30000/1001" gives {30000, 1001}.
    // "30/0", "30" as text and "1/2/3" all fall through to the failure below.
    if (v.isString()) {
        const QStringList parts = v.toString().split(QLatin1Char('/'));
        bool ok1 = false, ok2 = false;
        if (parts.size() == 2) {
            const int n = parts[0].toInt(&ok1), d = parts[1].toInt(&ok2);
            if (ok1 && ok2 && n > 0 && d > 0)
                return {n, d};
        }
    }
    // Reached by every value that is neither a number nor a well-formed "num/den" text, including
    // bools and null.
    fail(where, QStringLiteral("frame rate must be a number or \"num/den\""));
}

SimControl control(const QJsonValue& v, const QString& where) {
    SimControl c;
    const QJsonObject o = object(v, where);
    checkKeys(o, where, {"supported", "min", "max", "step", "default", "value", "mode", "modes"});
    c.supported = boolean(o, "supported", where, true);
    // An unsupported control may carry only "supported": false; any other key alongside it is
    // refused.
    if (!c.supported) {
        if (o.size() > 1)
            fail(where, QStringLiteral("an unsupported control takes no other keys"));
        return c;
    }
    // min, max and default are required, while step defaults to 1 and value defaults to the
    // default.
    c.min = integer(o, "min", where, true);
    c.max = integer(o, "max", where, true);
    c.step = integer(o, "step", where, false, 1);
    c.dflt = integer(o, "default", where, true);
    c.value = integer(o, "value", where, false, c.dflt);
    if (c.min > c.max)
        fail(where, QStringLiteral("min %1 is above max %2").arg(c.min).arg(c.max));
    if (c.step < 1)
        fail(where, QStringLiteral("step must be at least 1"));
    // The subtraction is done in 64 bits, because x - min can overflow an int when min is INT_MIN
    // and x is positive. Example: with min 0, max 255, step 5 and default 128, 128 % 5 = 3, so the
    // default is refused.
    auto onGrid = [&](int x) { return x >= c.min && x <= c.max && (static_cast<long long>(x) - c.min) % c.step == 0; };
    if (!onGrid(c.dflt))
        fail(where,
             QStringLiteral("default %1 is not in %2..%3 step %4").arg(c.dflt).arg(c.min).arg(c.max).arg(c.step));
    if (!onGrid(c.value))
        fail(where, QStringLiteral("value %1 is not in %2..%3 step %4").arg(c.value).arg(c.min).arg(c.max).arg(c.step));

    // Without "modes", a control is manual only.
    c.autoCapable = false;
    c.manualCapable = true;
    if (o.contains(QLatin1String("modes"))) {
        const QJsonValue mv = o.value(QLatin1String("modes"));
        if (!mv.isArray() || mv.toArray().isEmpty())
            fail(where + ".modes", QStringLiteral("must be a list of \"auto\" and/or \"manual\""));
        // With "modes", only the listed modes count. A non-string entry reads as empty text and is
        // refused, and a repeated entry changes nothing.
        c.manualCapable = false;
        for (const QJsonValue& m : mv.toArray()) {
            if (m.toString() == QLatin1String("auto"))
                c.autoCapable = true;
            else if (m.toString() == QLatin1String("manual"))
                c.manualCapable = true;
            else
                fail(where + ".modes", QStringLiteral("must be a list of \"auto\" and/or \"manual\""));
        }
    }
    // The default mode is manual when the control allows it, otherwise auto; so "modes": ["auto"]
    // alone starts the control in auto.
    const QString mode =
        string(o, "mode", where, false, c.manualCapable ? QStringLiteral("manual") : QStringLiteral("auto"));
    if (mode == QLatin1String("auto"))
        c.mode = CONTROL_FLAG_AUTO;
    else if (mode == QLatin1String("manual"))
        c.mode = CONTROL_FLAG_MANUAL;
    else
        fail(where + ".mode", QStringLiteral("must be \"auto\" or \"manual\""));
    // A mode that the control's mode list does not allow is refused, whether it was written out or
    // taken as the default.
    if ((c.mode == CONTROL_FLAG_AUTO && !c.autoCapable) || (c.mode == CONTROL_FLAG_MANUAL && !c.manualCapable))
        fail(where + ".mode", QStringLiteral("\"%1\" is not among the control's modes").arg(mode));
    // The mode read here is also kept as the mode to restore.
    c.dfltMode = c.mode;
    return c;
}

SimExtended extended(const QJsonValue& v, const QString& where, const SimCamera& cam) {
    SimExtended e;
    const QJsonObject o = object(v, where);
    checkKeys(o, where,
              {"hdr", "horizontalMirror", "verticalMirror", "faceAutoFocus", "activeNoiseReduction", "beamforming",
               "ainrLevel", "awb", "framing", "model"});
    e.hdr = boolean(o, "hdr", where, false);
    e.horizontalMirror = boolean(o, "horizontalMirror", where, false);
    e.verticalMirror = boolean(o, "verticalMirror", where, false);
    e.faceAutoFocus = boolean(o, "faceAutoFocus", where, false);
    // Unlike the other switches here, activeNoiseReduction defaults to on, and ainrLevel defaults
    // to 5.
    e.activeNoiseReduction = boolean(o, "activeNoiseReduction", where, true);
    e.beamforming = boolean(o, "beamforming", where, false);
    e.ainrLevel = integer(o, "ainrLevel", where, false, 5);
    if (e.ainrLevel < 0 || e.ainrLevel > 10)
        fail(where + ".ainrLevel", QStringLiteral("must be 0..10"));
    // When "awb" is absent, awbRed and awbBlue keep whatever SimExtended starts with.
    if (o.contains(QLatin1String("awb"))) {
        const QJsonValue a = o.value(QLatin1String("awb"));
        if (!a.isArray() || a.toArray().size() != 2)
            fail(where + ".awb", QStringLiteral("must be [redGain, blueGain]"));
        e.awbRed = static_cast<int>(integerValue(a.toArray()[0], where + ".awb"));
        e.awbBlue = static_cast<int>(integerValue(a.toArray()[1], where + ".awb"));
        if (e.awbRed < 0 || e.awbRed > 255 || e.awbBlue < 0 || e.awbBlue > 255)
            fail(where + ".awb", QStringLiteral("gains must be 0..255"));
    }
    // The framing rects default to the whole frame. This needs cam.frameWidth and cam.frameHeight
    // already final, which is why camera() reads the capabilities and "frame" before calling
    // extended().
    e.rect = KytRect{0, 0, cam.frameWidth, cam.frameHeight};
    e.lastPausedRect = e.rect;
    // Without a "framing" block, mode, running, osd and sensitivity keep SimExtended's own values.
    // With one, mode and running default to true and sensitivity to 4.
    if (o.contains(QLatin1String("framing"))) {
        const QString fw = where + ".framing";
        const QJsonObject f = object(o.value(QLatin1String("framing")), fw);
        checkKeys(f, fw, {"mode", "running", "osd", "sensitivity", "rect", "lastPausedRect"});
        e.framingMode = boolean(f, "mode", fw, true);
        e.framingRunning = boolean(f, "running", fw, true);
        e.framingOsd = boolean(f, "osd", fw, false);
        e.framingSensitivity = integer(f, "sensitivity", fw, false, 4);
        if (e.framingSensitivity < 1 || e.framingSensitivity > 10)
            fail(fw + ".sensitivity", QStringLiteral("must be 1..10"));
        if (f.contains(QLatin1String("rect"))) {
            e.rect = rect(f.value(QLatin1String("rect")), fw + ".rect");
            checkRectInFrame(e.rect, cam, fw + ".rect");
        }
        // An absent lastPausedRect follows "rect", so pausing without a stored rect keeps the
        // current framing.
        if (f.contains(QLatin1String("lastPausedRect"))) {
            e.lastPausedRect = rect(f.value(QLatin1String("lastPausedRect")), fw + ".lastPausedRect");
            checkRectInFrame(e.lastPausedRect, cam, fw + ".lastPausedRect");
        } else {
            e.lastPausedRect = e.rect;
        }
    }
    return e;
}

SimCamera camera(const QJsonValue& v, const QString& where) {
    SimCamera c;
    const QJsonObject o = object(v, where);
    checkKeys(o, where,
              {"id", "name", "path", "vendorId", "productId", "serialNumber", "usbSpeed", "firmware", "plugged", "busy",
               "frame", "capabilities", "controls", "extended"});
    // The id is checked before anything else so that later errors can be labelled camera "id"
    // instead of by their list index.
    c.id = string(o, "id", where, true).toStdString();
    if (c.id.empty() || c.id.find_first_of(" \t\r\n") != std::string::npos)
        fail(where + ".id", QStringLiteral("must be a non-empty text without spaces"));
    const QString at = QStringLiteral("camera \"%1\"").arg(QString::fromStdString(c.id));
    c.name = string(o, "name", at, true).toStdString();
    // vendorId and productId are required in effect: an absent value reads as undefined, which
    // integerValue refuses as not a whole number.
    const long long vid = integerValue(o.value(QLatin1String("vendorId")), at + ".vendorId", 0, 0xffff);
    const long long pid = integerValue(o.value(QLatin1String("productId")), at + ".productId", 0, 0xffff);
    c.vendorId = static_cast<uint32_t>(vid);
    c.productId = static_cast<uint32_t>(pid);
    // The default path is built from the vendor id and product id, as four lowercase hex digits
    // each, and from the camera id, so it differs between cameras whose ids differ.
    c.path =
        string(o, "path", at, false,
               QStringLiteral("\\\\?\\usb#vid_%1&pid_%2&mi_00#sim&%3#{e5323777-f976-4f5b-9b55-b94699c46e44}\\global")
                   .arg(c.vendorId, 4, 16, QLatin1Char('0'))
                   .arg(c.productId, 4, 16, QLatin1Char('0'))
                   .arg(QString::fromStdString(c.id)))
            .toStdString();
    c.serial = string(o, "serialNumber", at, false).toStdString();
    // usbSpeed defaults to 3 and must lie in 1..5.
    c.usbSpeed = static_cast<uint32_t>(integer(o, "usbSpeed", at, false, 3));
    if (c.usbSpeed < 1 || c.usbSpeed > 5)
        fail(at + ".usbSpeed", QStringLiteral("must be 1..5"));
    c.firmware = string(o, "firmware", at, false, QStringLiteral("1.0.0")).toStdString();
    c.plugged = boolean(o, "plugged", at, true);
    c.busy = boolean(o, "busy", at, false);

    const QJsonValue caps = o.value(QLatin1String("capabilities"));
    if (!caps.isArray() || caps.toArray().isEmpty())
        fail(at + ".capabilities", QStringLiteral("must be a non-empty list"));
    int maxW = 0, maxH = 0;
    for (int i = 0; i < caps.toArray().size(); ++i) {
        const QString cw = QStringLiteral("%1.capabilities[%2]").arg(at).arg(i);
        const QJsonObject co = object(caps.toArray()[i], cw);
        checkKeys(co, cw, {"format", "width", "height", "fps"});
        KytVideoCapability cap;
        const QJsonValue f = co.value(QLatin1String("format"));
        // A format given as text is matched case-insensitively, so "mjpg" and "MJPG" are the same.
        // A number must equal a KytVideoFormat value listed in kFormats.
        if (f.isString()) {
            for (const auto& e : kFormats)
                if (f.toString().compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0)
                    cap.mFormat = e.format;
        } else if (f.isDouble()) {
            const long long n = integerValue(f, cw + ".format");
            for (const auto& e : kFormats)
                if (e.format == n)
                    cap.mFormat = e.format;
        }
        // A capability whose format matched no entry of kFormats is refused here.
        if (cap.mFormat == KYT_VIDEO_FORMAT_UNKNOWN)
            fail(cw + ".format", QStringLiteral("unknown format (use MJPG, YUY2, H264, NV12, ...)"));
        cap.mWidth = integer(co, "width", cw, true);
        cap.mHeight = integer(co, "height", cw, true);
        // Bounding sides to 8192 keeps width * height below 2^31, so the area comparison below
        // cannot overflow.
        if (cap.mWidth < 16 || cap.mHeight < 16 || cap.mWidth > 8192 || cap.mHeight > 8192)
            fail(cw, QStringLiteral("width and height must be 16..8192"));
        const QJsonValue fps = co.value(QLatin1String("fps"));
        if (!fps.isArray() || fps.toArray().isEmpty())
            fail(cw + ".fps", QStringLiteral("must be a non-empty list of frame rates"));
        for (const QJsonValue& r : fps.toArray())
            cap.mFrameRates.push_back(frameRate(r, cw + ".fps"));
        // The frame defaults to the capability with the largest area. Example: 1280x720 and
        // 1920x1080 give 1920x1080, and when two areas tie, the earlier capability wins.
        if (cap.mWidth * cap.mHeight > maxW * maxH) {
            maxW = cap.mWidth;
            maxH = cap.mHeight;
        }
        c.capabilities.push_back(cap);
    }
    c.frameWidth = maxW;
    c.frameHeight = maxH;
    // An explicit "frame" replaces the size taken from the capabilities, within the same 16..8192
    // bounds.
    if (o.contains(QLatin1String("frame"))) {
        const QJsonValue fr = o.value(QLatin1String("frame"));
        if (!fr.isArray() || fr.toArray().size() != 2)
            fail(at + ".frame", QStringLiteral("must be [width, height]"));
        c.frameWidth = static_cast<int>(integerValue(fr.toArray()[0], at + ".frame"));
        c.frameHeight = static_cast<int>(integerValue(fr.toArray()[1], at + ".frame"));
        if (c.frameWidth < 16 || c.frameHeight < 16 || c.frameWidth > 8192 || c.frameHeight > 8192)
            fail(at + ".frame", QStringLiteral("width and height must be 16..8192"));
    }

    if (o.contains(QLatin1String("controls"))) {
        const QJsonObject ctl = object(o.value(QLatin1String("controls")), at + ".controls");
        for (auto it = ctl.begin(); it != ctl.end(); ++it) {
            // A control key may be the short name, the DEVICE_SETTING_ name or the setting number
            // as text. When two keys name the same setting, the one visited last wins.
            const int s = controlFromName(it.key().toStdString());
            if (s < 0)
                fail(at + ".controls", QStringLiteral("unknown control \"%1\"").arg(it.key()));
            c.controls[s] = control(it.value(), at + ".controls." + it.key());
        }
    }

    const QJsonValue ext = o.value(QLatin1String("extended"));
    // A null "extended" counts as absent.
    c.hasExtended = !ext.isUndefined() && !ext.isNull();
    if (c.hasExtended) {
        // Parsed with `c`, so the framing rects are checked against the frame size settled above.
        c.ext = extended(ext, at + ".extended", c);
        // The model key is read here and not in extended(), although that function's key check
        // allows it. Any value other than "hx402" or "standard" is refused.
        const QString model =
            string(object(ext, at + ".extended"), "model", at + ".extended", false, QStringLiteral("hx402"));
        if (model == QLatin1String("standard"))
            c.standardExtended = true;
        else if (model != QLatin1String("hx402"))
            fail(at + ".extended.model", QStringLiteral("must be \"hx402\" or \"standard\""));
        // The standard model never starts with framing on, whatever the file says.
        if (c.standardExtended)
            c.ext.framingMode = c.ext.framingRunning = false;
    } else
        c.ext.rect = c.ext.lastPausedRect = KytRect{0, 0, c.frameWidth, c.frameHeight};
    // Framing is never reported as running for a camera without an extended block.
    if (!c.hasExtended)
        c.ext.framingRunning = false;
    // The factory copies are taken last, so they include the adjustments for the standard model
    // and for a missing extended block.
    c.factoryControls = c.controls;
    c.factoryExt = c.ext;
    return c;
}

} // namespace

const char* controlName(int setting) {
    // Any setting outside 0..DEVICE_SETTING_COUNT-1 yields "unknown" rather than reading past the
    // table.
    return (setting >= 0 && setting < DEVICE_SETTING_COUNT) ? kControlNames[setting] : "unknown";
}

int controlFromName(const std::string& name) {
    for (int i = 0; i < DEVICE_SETTING_COUNT; ++i)
        if (name == kControlNames[i] || name == kDeviceSettingNames[i])
            return i;
    // One or two digits only, so std::stoi cannot throw or overflow, and the result is never
    // negative. For example, "7" and "07" both give 7, while "-1" and "123" give -1.
    if (!name.empty() && name.size() <= 2 && name.find_first_not_of("0123456789") == std::string::npos) {
        const int n = std::stoi(name);
        if (n < DEVICE_SETTING_COUNT)
            return n;
    }
    return -1;
}

const char* formatName(KytVideoFormat f) {
    for (const auto& e : kFormats)
        if (e.format == f)
            return e.name;
    // A format missing from kFormats prints as "UNKNOWN" rather than failing.
    return "UNKNOWN";
}

std::string loadRig(const std::string& path, RigConfig& out, KytResult& code) {
    // Opened without blocking and checked before reading: a FIFO would hang the open (and every
    // later start), a device such as /dev/zero would be read without end.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    // Any failure to open, permissions included, is reported as KYT_ERR_CONFIG_NOT_FOUND; ENOENT
    // alone gets the short message.
    if (fd < 0) {
        const int error = errno;
        code = KYT_ERR_CONFIG_NOT_FOUND;
        return error == ENOENT ? "file not found" : std::string("cannot be read: ") + std::strerror(error);
    }
    struct stat st {};
    // Directories, FIFOs and devices are refused here, before any read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        code = KYT_ERR_CONFIG_INVALID;
        return "not a regular file";
    }
    constexpr qint64 kMaxRigBytes = 4 * 1024 * 1024;
    QByteArray data;
    if (st.st_size > kMaxRigBytes) {
        ::close(fd);
        code = KYT_ERR_CONFIG_INVALID;
        return "larger than 4 MB, not a rig file";
    }
    // The size may change under us: read at most one byte past the cap to notice.
    data.resize(kMaxRigBytes + 1);
    qint64 got = 0;
    // The loop ends at end of file (a read of 0 bytes) or when the buffer is full. A read
    // interrupted by a signal is retried.
    while (got < data.size()) {
        const ssize_t n = ::read(fd, data.data() + got, static_cast<size_t>(data.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            code = KYT_ERR_CONFIG_NOT_FOUND;
            return std::string("cannot be read: ") + std::strerror(error);
        }
        if (n == 0)
            break;
        got += n;
    }
    ::close(fd);
    if (got > kMaxRigBytes) {
        code = KYT_ERR_CONFIG_INVALID;
        return "larger than 4 MB, not a rig file";
    }
    // Shrinks the buffer to the bytes actually read, so parseRig never sees the unused tail.
    data.truncate(got);
    return parseRig(data, out, code);
}

std::string parseRig(const QByteArray& data, RigConfig& out, KytResult& code) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &err);
    // The code stays at CONFIG_INVALID on every failure path and becomes KYT_SUCCESS only at the
    // end.
    code = KYT_ERR_CONFIG_INVALID;
    if (err.error != QJsonParseError::NoError) {
        const int line = static_cast<int>(data.left(err.offset).count('\n')) + 1;
        return "not valid JSON: " + err.errorString().toStdString() + " (line " + std::to_string(line) + ")";
    }
    try {
        if (!doc.isObject())
            fail(QStringLiteral("top level"), QStringLiteral("must be a JSON object"));
        const QJsonObject root = doc.object();
        checkKeys(root, QStringLiteral("top level"), {"version", "graphicsApis", "modules", "cameras"});
        // An absent version means 1; any other number is refused.
        const int version = integer(root, "version", QStringLiteral("top level"), false, 1);
        if (version != 1)
            fail(QStringLiteral("version"), QStringLiteral("%1 is not supported (expected 1)").arg(version));
        // Built locally and moved into `out` only when the whole file passes, so `out` is left
        // untouched on any error.
        RigConfig cfg;
        const QJsonValue apis = root.value(QLatin1String("graphicsApis"));
        // An absent list allows both graphics APIs, while an empty list allows none.
        if (apis.isUndefined()) {
            cfg.graphicsApis = {GRAPHICS_API_VULKAN, GRAPHICS_API_D3D11};
        } else {
            if (!apis.isArray())
                fail(QStringLiteral("graphicsApis"),
                     QStringLiteral("must be a list of 1 (Vulkan) and/or 2 (Direct3D 11)"));
            for (const QJsonValue& a : apis.toArray()) {
                const long long n = integerValue(a, QStringLiteral("graphicsApis"));
                if (n != GRAPHICS_API_VULKAN && n != GRAPHICS_API_D3D11)
                    fail(QStringLiteral("graphicsApis"),
                         QStringLiteral("%1 is not 1 (Vulkan) or 2 (Direct3D 11)").arg(n));
                cfg.graphicsApis.push_back(static_cast<KytGraphicsAPI>(n));
            }
        }
        const QJsonValue mods = root.value(QLatin1String("modules"));
        // Module names are not checked against any list; any text is kept.
        if (mods.isUndefined()) {
            cfg.modules = {"VideoCapture", "VideoPreview", "DeviceControl", "KYTDeviceControl"};
        } else {
            if (!mods.isArray())
                fail(QStringLiteral("modules"), QStringLiteral("must be a list of texts"));
            for (const QJsonValue& m : mods.toArray()) {
                if (!m.isString())
                    fail(QStringLiteral("modules"), QStringLiteral("must be a list of texts"));
                cfg.modules.push_back(m.toString().toStdString());
            }
        }
        // "cameras" is required, but it may be an empty list.
        const QJsonValue cams = root.value(QLatin1String("cameras"));
        if (!cams.isArray())
            fail(QStringLiteral("cameras"), QStringLiteral("missing or not a list"));
        QSet<QString> ids;
        for (int i = 0; i < cams.toArray().size(); ++i) {
            SimCamera c = camera(cams.toArray()[i], QStringLiteral("cameras[%1]").arg(i));
            const QString id = QString::fromStdString(c.id);
            // Ids are compared exactly, so "Cam1" and "cam1" count as different cameras.
            if (ids.contains(id))
                fail(QStringLiteral("cameras[%1].id").arg(i), QStringLiteral("\"%1\" is used twice").arg(id));
            ids.insert(id);
            cfg.cameras.push_back(std::move(c));
        }
        out = std::move(cfg);
    } catch (const RigError& e) {
        // Only RigError is caught here; the returned text already holds the location and the
        // escaped problem.
        return e.what();
    }
    code = KYT_SUCCESS;
    return {};
}

} // namespace KYTSDK::Internal::Sim
