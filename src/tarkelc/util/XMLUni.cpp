#include <tarkelc/util/XMLUni.hpp>

namespace tarkelc_3_1 {

#define TARKELC_VENDOR_BASE u"http://vantor.org/"

const XMLCh XMLUni::fgVendorURIBase[] = TARKELC_VENDOR_BASE;
const XMLCh XMLUni::fgXMLErrDomain[] = TARKELC_VENDOR_BASE u"xml/messages/XMLErrors";
const XMLCh XMLUni::fgExceptDomain[] = TARKELC_VENDOR_BASE u"xml/messages/VantorErrors";
const XMLCh XMLUni::fgValidityDomain[] = TARKELC_VENDOR_BASE u"xml/messages/XMLValidity";
const XMLCh XMLUni::fgXMLDOMMsgDomain[] = TARKELC_VENDOR_BASE u"xml/messages/XMLDOMMsg";
const XMLCh XMLUni::fgDefErrMsg[] = u"Could not load message";

const XMLCh XMLUni::fgArrayIndexOutOfBoundsException_Name[] = u"ArrayIndexOutofBoundsException";
const XMLCh XMLUni::fgEmptyStackException_Name[] = u"EmptyStackException";
const XMLCh XMLUni::fgIllegalArgumentException_Name[] = u"IllegalArgumentException";
const XMLCh XMLUni::fgInvalidCastException_Name[] = u"InvalidCastException";
const XMLCh XMLUni::fgIOException_Name[] = u"IOException";
const XMLCh XMLUni::fgNoSuchElementException_Name[] = u"NoSuchElementException";
const XMLCh XMLUni::fgNullPointerException_Name[] = u"NullPointerException";
const XMLCh XMLUni::fgXMLPlatformUtilsException_Name[] = u"XMLPlatformException";
const XMLCh XMLUni::fgRuntimeException_Name[] = u"RuntimeException";
const XMLCh XMLUni::fgTranscodingException_Name[] = u"TranscodingException";
const XMLCh XMLUni::fgUnexpectedEOFException_Name[] = u"UnexpectedEOFException";
const XMLCh XMLUni::fgUnsupportedEncodingException_Name[] = u"UnsupportedEncodingException";
const XMLCh XMLUni::fgUTFDataFormatException_Name[] = u"UTFDataFormatException";
const XMLCh XMLUni::fgNetAccessorException_Name[] = u"NetAccessorException";
const XMLCh XMLUni::fgMalformedURLException_Name[] = u"MalformedURLException";
const XMLCh XMLUni::fgNumberFormatException_Name[] = u"NumberFormatException";
const XMLCh XMLUni::fgParseException_Name[] = u"ParseException";
const XMLCh XMLUni::fgInvalidDatatypeFacetException_Name[] = u"InvalidDatatypeFacetException";
const XMLCh XMLUni::fgInvalidDatatypeValueException_Name[] = u"InvalidDatatypeValueException";
const XMLCh XMLUni::fgSchemaDateTimeException_Name[] = u"SchemaDateTimeException";
const XMLCh XMLUni::fgXPathException_Name[] = u"XPathException";
const XMLCh XMLUni::fgXSerializationException_Name[] = u"XSerializationException";
const XMLCh XMLUni::fgXMLXIncludeException_Name[] = u"XMLXIncludeException";

// DOM: XML versions, the DTD type namespace, interface names for getFeature
const XMLCh XMLUni::fgVersion1_0[] = u"1.0";
const XMLCh XMLUni::fgVersion1_1[] = u"1.1";
const XMLCh XMLUni::fgInfosetURIName[] = u"http://www.w3.org/TR/REC-xml";
const XMLCh XMLUni::fgTarkelcInterfaceDOMDocumentImpl[] = u"DOMDocumentImpl";
const XMLCh XMLUni::fgTarkelcInterfaceDOMDocumentTypeImpl[] = u"DOMDocumentTypeImpl";
const XMLCh XMLUni::fgTarkelcInterfaceDOMMemoryManager[] = u"DOMMemoryManager";
const XMLCh XMLUni::fgTarkelcInterfacePSVITypeInfo[] = u"DOMPSVITypeInfo";

} // namespace tarkelc_3_1
