// Checks of texts against the built-in simple types without building a
// validator: validity, canonical text and the actual value as a typed record.
#ifndef TARKELC_XSVALUE_HPP
#define TARKELC_XSVALUE_HPP

#include <tarkelc/util/PlatformUtils.hpp>
#include <tarkelc/util/XMemory.hpp>

#include <cstdint>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XSValue : public XMemory {
public:
    enum DataType {
        dt_string = 0,
        dt_boolean,
        dt_decimal,
        dt_float,
        dt_double,
        dt_duration,
        dt_dateTime,
        dt_time,
        dt_date,
        dt_gYearMonth,
        dt_gYear,
        dt_gMonthDay,
        dt_gDay,
        dt_gMonth,
        dt_hexBinary,
        dt_base64Binary,
        dt_anyURI,
        dt_QName,
        dt_NOTATION,
        dt_normalizedString,
        dt_token,
        dt_language,
        dt_NMTOKEN,
        dt_NMTOKENS,
        dt_Name,
        dt_NCName,
        dt_ID,
        dt_IDREF,
        dt_IDREFS,
        dt_ENTITY,
        dt_ENTITIES,
        dt_integer,
        dt_nonPositiveInteger,
        dt_negativeInteger,
        dt_long,
        dt_int,
        dt_short,
        dt_byte,
        dt_nonNegativeInteger,
        dt_unsignedLong,
        dt_unsignedInt,
        dt_unsignedShort,
        dt_unsignedByte,
        dt_positiveInteger,
        dt_MAXCOUNT
    };

    enum XMLVersion { ver_10 = 0, ver_11 };

    enum Status {
        StatusOk = 0,
        StatusNoContent,
        StatusNoCanonicalRep,
        StatusNoActualValue,
        StatusNotSupported,
        StatusNoLanguagePattern,
        StatusInvalidLexical,
        StatusDecimalOutOfRange,
        StatusIntegerOutOfRange,
        StatusInvalidTimeZone,
        StatusUnknownType
    };

    enum DataGroup { dg_numerics = 0, dg_datetimes, dg_strings };

    enum DoubleFloatType {
        DoubleFloatType_NegINF = 0,
        DoubleFloatType_PosINF,
        DoubleFloatType_NaN,
        DoubleFloatType_Zero,
        DoubleFloatType_Normal
    };

    union t_value {
        bool f_bool;
        std::int8_t f_char;
        std::uint8_t f_uchar;
        std::int16_t f_short;
        std::uint16_t f_ushort;
        std::int32_t f_int;
        std::uint32_t f_uint;
        float f_float;
        double f_double;
        XMLByte* f_byteVal;
        struct {
            double f_dvalue;
        } f_decimal;
        struct {
            int f_year;
            int f_month;
            int f_day;
            int f_hour;
            int f_min;
            int f_second;
            double f_milisec;
        } f_datetime;
        struct {
            double f_double;
            DoubleFloatType f_dblEnum;
        } f_doubleType;
        struct {
            float f_float;
            DoubleFloatType f_fltEnum;
        } f_floatType;
    };

    XSValue(DataType dt, MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    ~XSValue();

    static bool validate(const XMLCh* const content, DataType datatype, Status& status,
                         XMLVersion version = ver_10,
                         MemoryManager* const manager = XMLPlatformUtils::fgMemoryManager);
    static XMLCh* getCanonicalRepresentation(const XMLCh* const content, DataType datatype,
                                             Status& status, XMLVersion version = ver_10,
                                             bool toValidate = true,
                                             MemoryManager* const manager =
                                                 XMLPlatformUtils::fgMemoryManager);
    static XSValue* getActualValue(const XMLCh* const content, DataType datatype, Status& status,
                                   XMLVersion version = ver_10, bool toValidate = true,
                                   MemoryManager* const manager =
                                       XMLPlatformUtils::fgMemoryManager);
    // The type number of a built-in type's local name, dt_MAXCOUNT for others.
    static DataType getDataType(const XMLCh* const dtString);

    static const DataGroup inGroup[];
    static const bool numericSign[];

    DataType fDataType;
    bool fMemAllocated;
    t_value fData;
    MemoryManager* fMemMgr;

private:
    XSValue(const XSValue&) = delete;
    XSValue& operator=(const XSValue&) = delete;

    static bool validateNumerics(const XMLCh* const content, DataType datatype, Status& status,
                                 MemoryManager* const manager);
    static bool validateDateTimes(const XMLCh* const content, DataType datatype, Status& status,
                                  MemoryManager* const manager);
    static bool validateStrings(const XMLCh* const content, DataType datatype, Status& status,
                                XMLVersion version, MemoryManager* const manager);
    static XMLCh* getCanRepNumerics(const XMLCh* const content, DataType datatype, Status& status,
                                    bool toValidate, MemoryManager* const manager);
    static XMLCh* getCanRepDateTimes(const XMLCh* const content, DataType datatype,
                                     Status& status, bool toValidate,
                                     MemoryManager* const manager);
    static XMLCh* getCanRepStrings(const XMLCh* const content, DataType datatype, Status& status,
                                   XMLVersion version, bool toValidate,
                                   MemoryManager* const manager);
    static XSValue* getActValNumerics(const XMLCh* const content, DataType datatype,
                                      Status& status, bool toValidate,
                                      MemoryManager* const manager);
    static XSValue* getActValDateTimes(const XMLCh* const content, DataType datatype,
                                       Status& status, MemoryManager* const manager);
    static XSValue* getActValStrings(const XMLCh* const content, DataType datatype,
                                     Status& status, XMLVersion version, bool toValidate,
                                     MemoryManager* const manager);
    // The 32-bit reading of an integer type's text; false with `status` set
    // when the text or its value does not fit.
    static bool getActualNumericValue(const XMLCh* const content, Status& status,
                                      std::int64_t& value, DataType datatype);

    friend class XMLInitializer;
};

} // namespace tarkelc_3_1

#endif
