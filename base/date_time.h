#pragma once
// Date-times as the database keeps them: an OLE automation date (days since 1899-12-30, the
// fraction is the time of day) with a validity status. The value is a local calendar value:
// conversions to fields are plain arithmetic, never a time-zone lookup.

#include <QDateTime>
#include <QtGlobal>
#include <functional>

struct COrgDateFields {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int dayOfWeek = 6;   // 0 = Sunday ... 6 = Saturday
    int dayOfYear = 364; // 1 = 1 January
};

class COrgDateTime {
public:
    enum EStatus : quint32 { Valid = 0, Invalid = 1, Null = 2 };

    COrgDateTime() = default;
    explicit COrgDateTime(double value, EStatus status = Valid) : m_value(value), m_status(status) {}

    // Invalid when a field is out of range (years 100 to 9999, as OLE dates allow).
    static COrgDateTime FromFields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                   int millisecond = 0);
    static COrgDateTime FromQDateTime(const QDateTime& local);
    // The local time now, to the millisecond. Tests may replace the clock.
    static COrgDateTime Now();

    double GetDouble() const { return m_value; }
    EStatus GetStatus() const { return m_status; }
    void SetStatus(EStatus status) { m_status = status; }
    bool IsValid() const { return m_status == Valid; }

    // Calendar fields of a valid value in range; false otherwise.
    bool GetFields(COrgDateFields& fields) const;
    // Local date-time; an invalid QDateTime for values that have no fields.
    QDateTime ToQDateTime() const;
    int GetYear() const;
    // Dates in the year 1899 (the zero date and its neighbours) stand for "no date".
    bool IsEmptyDate() const;

    // The day of the value at midnight, and the time of day as a fraction in [0, 1).
    double DatePart() const;
    double TimeOfDay() const;

    bool operator==(const COrgDateTime& other) const {
        return m_status == other.m_status && m_value == other.m_value;
    }
    bool operator!=(const COrgDateTime& other) const { return !(*this == other); }

private:
    double m_value = 0.0;
    EStatus m_status = Valid;
};

// Days since 1899-12-30 of a calendar date (proleptic Gregorian), and back.
qint64 OrgDaysFromCivil(int year, int month, int day);
void OrgCivilFromDays(qint64 days, int& year, int& month, int& day);

// Seconds since 1970-01-01 UTC, from the same clock as COrgDateTime::Now.
qint64 OrgUnixTimeNow();

// Replaces the clock behind COrgDateTime::Now (tests age marks and items); empty restores it.
void OrgSetNowForTests(std::function<QDateTime()> clock);
