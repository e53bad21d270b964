/*
 * Defines the text of each constant that XMLUni declares, as null-terminated UTF-16 arrays built
 * from u"" literals. No code runs here: the arrays are constant-initialized, so static
 * constructors in other source files can read them whatever the initialization order. Texts in the
 * library's own URI space are put together at compile time from one base macro and a suffix, while
 * names fixed by outside standards are written out in full. The groups follow the order of the
 * class declaration, and a new text needs an entry in both places. Callers compare these texts
 * with names from documents and applications, so a change of one character changes which names
 * match.
 */
#include <tarkelc/util/XMLUni.hpp>

namespace tarkelc_3_1 {

// A macro rather than a constant, because the compiler joins only adjacent literals: the base
// followed by u"xml/messages/XMLErrors" becomes one array with a single terminating null. The base
// ends in a slash, so no suffix below starts with one. Changing it renames every feature, property
// and message domain built on it at once.
#define TARKELC_VENDOR_BASE u"http://vantor.org/"

// The bare base, for code that needs the common prefix at run time, when the macro is no longer
// available.
const XMLCh XMLUni::fgVendorURIBase[] = TARKELC_VENDOR_BASE;
// The four message domains share the path xml/messages/ and differ only in the last segment, so a
// comparison has to reach the end of the text to tell them apart.
const XMLCh XMLUni::fgXMLErrDomain[] = TARKELC_VENDOR_BASE u"xml/messages/XMLErrors";
const XMLCh XMLUni::fgExceptDomain[] = TARKELC_VENDOR_BASE u"xml/messages/VantorErrors";
const XMLCh XMLUni::fgValidityDomain[] = TARKELC_VENDOR_BASE u"xml/messages/XMLValidity";
const XMLCh XMLUni::fgXMLDOMMsgDomain[] = TARKELC_VENDOR_BASE u"xml/messages/XMLDOMMsg";
// A finished sentence with no placeholder to fill in. Being compiled in, it can be shown without
// any message lookup.
const XMLCh XMLUni::fgDefErrMsg[] = u"Could not load message";

const XMLCh XMLUni::fgArrayIndexOutOfBoundsException_Name[] = u"ArrayIndexOutofBoundsException";
// Exception names are plain literals with no link to the C++ classes, so renaming a class leaves
// the reported text as it was.
const XMLCh XMLUni::fgEmptyStackException_Name[] = u"EmptyStackException";
const XMLCh XMLUni::fgIllegalArgumentException_Name[] = u"IllegalArgumentException";
const XMLCh XMLUni::fgInvalidCastException_Name[] = u"InvalidCastException";
const XMLCh XMLUni::fgIOException_Name[] = u"IOException";
const XMLCh XMLUni::fgNoSuchElementException_Name[] = u"NoSuchElementException";
const XMLCh XMLUni::fgNullPointerException_Name[] = u"NullPointerException";
// The text has no "Utils", unlike the member name; code that matches on the reported type name
// must use the text.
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
// Versions are kept as text and differ only in the third character, so a test on the leading "1."
// accepts both.
const XMLCh XMLUni::fgVersion1_1[] = u"1.1";
// The W3C address of the XML recommendation, which DOM Level 3 uses as the identifier for DTDs. It
// serves as a name to compare, so it must stay exactly as the standard spells it.
const XMLCh XMLUni::fgInfosetURIName[] = u"http://www.w3.org/TR/REC-xml";
const XMLCh XMLUni::fgTarkelcInterfaceDOMDocumentImpl[] = u"DOMDocumentImpl";
const XMLCh XMLUni::fgTarkelcInterfaceDOMDocumentTypeImpl[] = u"DOMDocumentTypeImpl";
const XMLCh XMLUni::fgTarkelcInterfaceDOMMemoryManager[] = u"DOMMemoryManager";
// The text begins with DOM although the member name has no DOM at that place; a caller that types
// the name by hand needs the longer form.
const XMLCh XMLUni::fgTarkelcInterfacePSVITypeInfo[] = u"DOMPSVITypeInfo";
// URLs and input sources: protocol names, the local host, standard input
const XMLCh XMLUni::fgFileString[] = u"file";
// "http" is also the start of "https", so a scheme must be compared over its whole length. The
// four protocol names stand in the order of XMLURL::Protocols (File 0, HTTP 1, FTP 2, HTTPS 3),
// but nothing here enforces that.
const XMLCh XMLUni::fgHTTPString[] = u"http";
const XMLCh XMLUni::fgFTPString[] = u"ftp";
const XMLCh XMLUni::fgHTTPSString[] = u"https";
const XMLCh XMLUni::fgLocalHostString[] = u"localhost";
// A label for standard input, not a path that could be opened.
const XMLCh XMLUni::fgStdInString[] = u"stdin";
// Transcoding: encoding names
const XMLCh XMLUni::fgXMLChEncodingString[] = u"TARKEL-XMLCH";
// Four spellings of one encoding. Each alias is a separate array, so a new spelling has no effect
// until code that registers or compares names also uses it.
const XMLCh XMLUni::fgUSASCIIEncodingString[] = u"US-ASCII";
const XMLCh XMLUni::fgUSASCIIEncodingString2[] = u"USASCII";
const XMLCh XMLUni::fgUSASCIIEncodingString3[] = u"ASCII";
const XMLCh XMLUni::fgUSASCIIEncodingString4[] = u"US_ASCII";
const XMLCh XMLUni::fgUTF8EncodingString[] = u"UTF-8";
const XMLCh XMLUni::fgUTF8EncodingString2[] = u"UTF8";
// Twelve names for Latin-1. The usual public spelling, ISO-8859-1, is the second entry and not the
// first, so the unnumbered constant is the wrong choice where the standard name is wanted.
const XMLCh XMLUni::fgISO88591EncodingString[] = u"ISO8859-1";
const XMLCh XMLUni::fgISO88591EncodingString2[] = u"ISO-8859-1";
const XMLCh XMLUni::fgISO88591EncodingString3[] = u"ISO_8859-1";
const XMLCh XMLUni::fgISO88591EncodingString4[] = u"IBM-819";
const XMLCh XMLUni::fgISO88591EncodingString5[] = u"IBM819";
const XMLCh XMLUni::fgISO88591EncodingString6[] = u"LATIN1";
const XMLCh XMLUni::fgISO88591EncodingString7[] = u"LATIN-1";
const XMLCh XMLUni::fgISO88591EncodingString8[] = u"LATIN_1";
const XMLCh XMLUni::fgISO88591EncodingString9[] = u"CP819";
const XMLCh XMLUni::fgISO88591EncodingString10[] = u"CSISOLATIN1";
const XMLCh XMLUni::fgISO88591EncodingString11[] = u"ISO-IR-100";
const XMLCh XMLUni::fgISO88591EncodingString12[] = u"L1";
// The form with a space and parentheses cannot appear in an XML encoding declaration, whose names
// allow only letters, digits, dots, underscores and hyphens. The hyphenated form after it can.
const XMLCh XMLUni::fgUTF16LEncodingString[] = u"UTF-16 (LE)";
const XMLCh XMLUni::fgUTF16LEncodingString2[] = u"UTF-16LE";
const XMLCh XMLUni::fgUTF16BEncodingString[] = u"UTF-16 (BE)";
const XMLCh XMLUni::fgUTF16BEncodingString2[] = u"UTF-16BE";
// The four-byte encodings follow the same pattern as UTF-16: a descriptive form and a declarable
// one for each byte order.
const XMLCh XMLUni::fgUCS4LEncodingString[] = u"UCS-4 (LE)";
const XMLCh XMLUni::fgUCS4LEncodingString2[] = u"UCS-4LE";
const XMLCh XMLUni::fgUCS4BEncodingString[] = u"UCS-4 (BE)";
const XMLCh XMLUni::fgUCS4BEncodingString2[] = u"UCS-4BE";
// None of these seven names states a byte order, so it has to come from somewhere else, such as a
// byte order mark. The UCS-2 names are grouped here as aliases of UTF-16.
const XMLCh XMLUni::fgUTF16EncodingString[] = u"UTF-16";
const XMLCh XMLUni::fgUTF16EncodingString2[] = u"UCS2";
const XMLCh XMLUni::fgUTF16EncodingString3[] = u"IBM1200";
const XMLCh XMLUni::fgUTF16EncodingString4[] = u"IBM-1200";
const XMLCh XMLUni::fgUTF16EncodingString5[] = u"UTF16";
const XMLCh XMLUni::fgUTF16EncodingString6[] = u"UCS-2";
const XMLCh XMLUni::fgUTF16EncodingString7[] = u"ISO-10646-UCS-2";
const XMLCh XMLUni::fgUCS4EncodingString[] = u"UCS4";
const XMLCh XMLUni::fgUCS4EncodingString2[] = u"UCS-4";
const XMLCh XMLUni::fgUCS4EncodingString3[] = u"UCS_4";
// UTF-32 is treated as another name of UCS-4, again with no byte order stated.
const XMLCh XMLUni::fgUCS4EncodingString4[] = u"UTF-32";
const XMLCh XMLUni::fgUCS4EncodingString5[] = u"ISO-10646-UCS-4";
// Names the EBCDIC family without a code page; the entries after it name particular pages.
const XMLCh XMLUni::fgEBCDICEncodingString[] = u"EBCDIC";
// EBCDIC-CP-US is a registered alias of IBM037, so both texts mean the same code page.
const XMLCh XMLUni::fgIBM037EncodingString[] = u"EBCDIC-CP-US";
const XMLCh XMLUni::fgIBM037EncodingString2[] = u"IBM037";
const XMLCh XMLUni::fgIBM1047EncodingString[] = u"IBM1047";
const XMLCh XMLUni::fgIBM1047EncodingString2[] = u"IBM-1047";
// Code page 1140 is 037 with the euro sign added, so its names must not be merged with those of
// IBM037.
const XMLCh XMLUni::fgIBM1140EncodingString[] = u"IBM1140";
const XMLCh XMLUni::fgIBM1140EncodingString2[] = u"IBM01140";
const XMLCh XMLUni::fgIBM1140EncodingString3[] = u"CCSID01140";
const XMLCh XMLUni::fgIBM1140EncodingString4[] = u"CP01140";
// Differs from Latin-1 in the bytes 80 to 9F, which is why it is not listed among the Latin-1
// aliases.
const XMLCh XMLUni::fgWin1252EncodingString[] = u"WINDOWS-1252";

// DOM serializer: parameter names
const XMLCh XMLUni::fgDOMErrorHandler[] = u"error-handler";
// Serializer parameters from DOM are short unqualified names; those the library adds carry the
// vendor base, so the two kinds cannot collide.
const XMLCh XMLUni::fgDOMWRTCanonicalForm[] = u"canonical-form";
const XMLCh XMLUni::fgDOMWRTDiscardDefaultContent[] = u"discard-defaullt-content";
const XMLCh XMLUni::fgDOMWRTEntities[] = u"entities";
const XMLCh XMLUni::fgDOMWRTFormatPrettyPrint[] = u"format-pretty-print";
const XMLCh XMLUni::fgDOMWRTNormalizeCharacters[] = u"normalize-characters";
const XMLCh XMLUni::fgDOMWRTSplitCdataSections[] = u"split-cdata-sections";
const XMLCh XMLUni::fgDOMWRTValidation[] = u"validation";
const XMLCh XMLUni::fgDOMWRTWhitespaceInElementContent[] = u"whitespace-in-element-content";
const XMLCh XMLUni::fgDOMWRTBOM[] = TARKELC_VENDOR_BASE u"xml/features/dom/byte-order-mark";
const XMLCh XMLUni::fgDOMXMLDeclaration[] = u"xml-declaration";
// A vendor addition beside format-pretty-print, with a path of its own, so the two are set
// separately.
const XMLCh XMLUni::fgDOMWRTTarkelPrettyPrint[] =
    TARKELC_VENDOR_BASE u"xml/features/pretty-print/space-first-level-elements";
const XMLCh XMLUni::fgDOMWellFormed[] = u"well-formed";
// Scanner: scanner names, namespace names and keywords of the XML
// declaration
const XMLCh XMLUni::fgWFXMLScanner[] = u"WFXMLScanner";
const XMLCh XMLUni::fgIGXMLScanner[] = u"IGXMLScanner";
const XMLCh XMLUni::fgSGXMLScanner[] = u"SGXMLScanner";
const XMLCh XMLUni::fgDGXMLScanner[] = u"DGXMLScanner";
const XMLCh XMLUni::fgXSAXMLScanner[] = u"XSAXMLScanner";
const XMLCh XMLUni::fgUnknownURIName[] = TARKELC_VENDOR_BASE u"xml/UknownNS";
// Fixed by Namespaces in XML and compared character by character: this name has no trailing slash,
// while the xmlns name after it does.
const XMLCh XMLUni::fgXMLURIName[] = u"http://www.w3.org/XML/1998/namespace";
const XMLCh XMLUni::fgXMLNSURIName[] = u"http://www.w3.org/2000/xmlns/";
const XMLCh XMLUni::fgXMLString[] = u"xml";
const XMLCh XMLUni::fgXMLNSString[] = u"xmlns";
// The colon lets a prefix test accept "xmlns:a" and reject an ordinary name such as "xmlnsa". The
// declared prefix starts at index 6, just after the colon.
const XMLCh XMLUni::fgXMLNSColonString[] = u"xmlns:";
const XMLCh XMLUni::fgVersionString[] = u"version";
const XMLCh XMLUni::fgEncodingString[] = u"encoding";
const XMLCh XMLUni::fgStandaloneString[] = u"standalone";
// The only two values XML allows for standalone, in lower case; "YES" is not a match.
const XMLCh XMLUni::fgYesString[] = u"yes";
const XMLCh XMLUni::fgNoString[] = u"no";
// Wording for people rather than a keyword: with its space it can never equal an XML name.
const XMLCh XMLUni::fgPrologString[] = u"in prolog";
// SAX 2 reader: the standard SAX 2 feature names and the library's own
// feature and property names
const XMLCh XMLUni::fgSAX2CoreNameSpaces[] = u"http://xml.org/sax/features/namespaces";
// SAX 2 fixes these names, so they are written out in full and do not follow a change of the
// vendor base.
const XMLCh XMLUni::fgSAX2CoreNameSpacePrefixes[] = u"http://xml.org/sax/features/namespace-prefixes";
const XMLCh XMLUni::fgSAX2CoreValidation[] = u"http://xml.org/sax/features/validation";
const XMLCh XMLUni::fgTarkelDynamic[] = TARKELC_VENDOR_BASE u"xml/features/validation/dynamic";
// This text is also the beginning of the schema-full-checking name and of the names under
// validation/schema/, so features must be matched on the whole string and not by prefix.
const XMLCh XMLUni::fgTarkelSchema[] = TARKELC_VENDOR_BASE u"xml/features/validation/schema";
const XMLCh XMLUni::fgTarkelSchemaFullChecking[] = TARKELC_VENDOR_BASE u"xml/features/validation/schema-full-checking";
const XMLCh XMLUni::fgTarkelIdentityConstraintChecking[] = TARKELC_VENDOR_BASE u"xml/features/validation/identity-constraint-checking";
// The path segment is "nonvalidating" here, "validating" for load-schema and "validation" for most
// neighbours; a name typed from memory easily gets it wrong.
const XMLCh XMLUni::fgTarkelLoadExternalDTD[] = TARKELC_VENDOR_BASE u"xml/features/nonvalidating/load-external-dtd";
const XMLCh XMLUni::fgTarkelLoadSchema[] = TARKELC_VENDOR_BASE u"xml/features/validating/load-schema";
const XMLCh XMLUni::fgTarkelContinueAfterFatalError[] = TARKELC_VENDOR_BASE u"xml/features/continue-after-fatal-error";
const XMLCh XMLUni::fgTarkelValidationErrorAsFatal[] = TARKELC_VENDOR_BASE u"xml/features/validation-error-as-fatal";
// This name and the next mix hyphens with inner capitals. Names are matched as they stand, so the
// spelling cannot be tidied without breaking applications that pass the literal text.
const XMLCh XMLUni::fgTarkelCacheGrammarFromParse[] = TARKELC_VENDOR_BASE u"xml/features/validation/cache-grammarFromParse";
const XMLCh XMLUni::fgTarkelUseCachedGrammarInParse[] = TARKELC_VENDOR_BASE u"xml/features/validation/use-cachedGrammarInParse";
const XMLCh XMLUni::fgTarkelCalculateSrcOfs[] = TARKELC_VENDOR_BASE u"xml/features/calculate-src-ofs";
const XMLCh XMLUni::fgTarkelStandardUriConformant[] = TARKELC_VENDOR_BASE u"xml/features/standard-uri-conformant";
const XMLCh XMLUni::fgTarkelGenerateSyntheticAnnotations[] = TARKELC_VENDOR_BASE u"xml/features/generate-synthetic-annotations";
const XMLCh XMLUni::fgTarkelValidateAnnotations[] = TARKELC_VENDOR_BASE u"xml/features/validate-annotations";
const XMLCh XMLUni::fgTarkelIgnoreCachedDTD[] = TARKELC_VENDOR_BASE u"xml/features/validation/ignoreCachedDTD";
const XMLCh XMLUni::fgTarkelIgnoreAnnotations[] = TARKELC_VENDOR_BASE u"xml/features/schema/ignore-annotations";
const XMLCh XMLUni::fgTarkelDisableDefaultEntityResolution[] = TARKELC_VENDOR_BASE u"xml/features/disable-default-entity-resolution";
const XMLCh XMLUni::fgTarkelSkipDTDValidation[] = TARKELC_VENDOR_BASE u"xml/features/validation/schema/skip-dtd-validation";
const XMLCh XMLUni::fgTarkelHandleMultipleImports[] = TARKELC_VENDOR_BASE u"xml/features/validation/schema/handle-multiple-imports";
const XMLCh XMLUni::fgTarkelUntrustedInput[] = TARKELC_VENDOR_BASE u"xml/features/untrusted-input";
// Lies under features, which in SAX 2 are on/off switches, while the matching factor and allowance
// lie under properties, which carry values.
const XMLCh XMLUni::fgTarkelEntityAmplificationLimit[] = TARKELC_VENDOR_BASE u"xml/features/entity-amplification-limit";
// From here on the path is xml/properties/, so a name from this group does not belong in a feature
// call.
const XMLCh XMLUni::fgTarkelAllowedRoots[] = TARKELC_VENDOR_BASE u"xml/properties/allowed-roots";
const XMLCh XMLUni::fgTarkelEntityAmplificationFactor[] = TARKELC_VENDOR_BASE u"xml/properties/entity-amplification-factor";
const XMLCh XMLUni::fgTarkelEntityAmplificationAllowance[] = TARKELC_VENDOR_BASE u"xml/properties/entity-amplification-allowance";
const XMLCh XMLUni::fgTarkelSchemaExternalSchemaLocation[] = TARKELC_VENDOR_BASE u"xml/properties/schema/external-schemaLocation";
// The text spells "Namespace" with a small s, as the schema attribute does, though the member name
// has a capital.
const XMLCh XMLUni::fgTarkelSchemaExternalNoNameSpaceSchemaLocation[] = TARKELC_VENDOR_BASE u"xml/properties/schema/external-noNamespaceSchemaLocation";
const XMLCh XMLUni::fgTarkelSecurityManager[] = TARKELC_VENDOR_BASE u"xml/properties/security-manager";
const XMLCh XMLUni::fgTarkelLowWaterMark[] = TARKELC_VENDOR_BASE u"xml/properties/low-water-mark";
const XMLCh XMLUni::fgTarkelScannerName[] = TARKELC_VENDOR_BASE u"xml/properties/scannerName";

} // namespace tarkelc_3_1
