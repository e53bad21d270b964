// The library's constant texts.
#ifndef TARKELC_XMLUNI_HPP
#define TARKELC_XMLUNI_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLUni {
public:
    // Vendor URI base and message domains
    static const XMLCh fgVendorURIBase[];
    static const XMLCh fgXMLErrDomain[];
    static const XMLCh fgExceptDomain[];
    static const XMLCh fgValidityDomain[];
    static const XMLCh fgXMLDOMMsgDomain[];
    static const XMLCh fgDefErrMsg[];

    // Exception type names
    static const XMLCh fgArrayIndexOutOfBoundsException_Name[];
    static const XMLCh fgEmptyStackException_Name[];
    static const XMLCh fgIllegalArgumentException_Name[];
    static const XMLCh fgInvalidCastException_Name[];
    static const XMLCh fgIOException_Name[];
    static const XMLCh fgNoSuchElementException_Name[];
    static const XMLCh fgNullPointerException_Name[];
    static const XMLCh fgXMLPlatformUtilsException_Name[];
    static const XMLCh fgRuntimeException_Name[];
    static const XMLCh fgTranscodingException_Name[];
    static const XMLCh fgUnexpectedEOFException_Name[];
    static const XMLCh fgUnsupportedEncodingException_Name[];
    static const XMLCh fgUTFDataFormatException_Name[];
    static const XMLCh fgNetAccessorException_Name[];
    static const XMLCh fgMalformedURLException_Name[];
    static const XMLCh fgNumberFormatException_Name[];
    static const XMLCh fgParseException_Name[];
    static const XMLCh fgInvalidDatatypeFacetException_Name[];
    static const XMLCh fgInvalidDatatypeValueException_Name[];
    static const XMLCh fgSchemaDateTimeException_Name[];
    static const XMLCh fgXPathException_Name[];
    static const XMLCh fgXSerializationException_Name[];
    static const XMLCh fgXMLXIncludeException_Name[];

    // DOM: XML versions, the DTD type namespace, interface names for getFeature
    static const XMLCh fgVersion1_0[];
    static const XMLCh fgVersion1_1[];
    static const XMLCh fgInfosetURIName[];
    static const XMLCh fgTarkelcInterfaceDOMDocumentImpl[];
    static const XMLCh fgTarkelcInterfaceDOMDocumentTypeImpl[];
    static const XMLCh fgTarkelcInterfaceDOMMemoryManager[];
    static const XMLCh fgTarkelcInterfacePSVITypeInfo[];
};

} // namespace tarkelc_3_1

#endif
