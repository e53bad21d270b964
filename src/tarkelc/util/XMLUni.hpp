// The library's constant texts.
#ifndef TARKELC_XMLUNI_HPP
#define TARKELC_XMLUNI_HPP

#include <tarkelc/util/TarkelDefs.hpp>

namespace tarkelc_3_1 {

class TARKELC_EXPORT XMLUni {
public:
    // Vendor URI base and message domains
    static const XMLCh fgVendorURIBase[];
    // These domains are identifiers in URI form, built on the vendor base, and nothing has to
    // exist at that address.
    static const XMLCh fgXMLErrDomain[];
    static const XMLCh fgExceptDomain[];
    static const XMLCh fgValidityDomain[];
    static const XMLCh fgXMLDOMMsgDomain[];
    // The only entry of this group that is message text and not an identifier.
    static const XMLCh fgDefErrMsg[];

    // Exception type names
    static const XMLCh fgArrayIndexOutOfBoundsException_Name[];
    // The _Name suffix marks the text of a type name, which keeps these members distinct from the
    // exception classes themselves.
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
    // Compare versions as text; there is no numeric form here.
    static const XMLCh fgVersion1_1[];
    static const XMLCh fgInfosetURIName[];
    // These names let a caller ask for an implementation interface by string, so both sides should
    // use the constant and not a copy of the text.
    static const XMLCh fgTarkelcInterfaceDOMDocumentImpl[];
    static const XMLCh fgTarkelcInterfaceDOMDocumentTypeImpl[];
    static const XMLCh fgTarkelcInterfaceDOMMemoryManager[];
    static const XMLCh fgTarkelcInterfacePSVITypeInfo[];
    // URLs and input sources: protocol names, the local host, standard input
    static const XMLCh fgFileString[];
    // Only the scheme name is stored, without the colon or slashes that follow it in a URL.
    static const XMLCh fgHTTPString[];
    static const XMLCh fgFTPString[];
    static const XMLCh fgHTTPSString[];
    static const XMLCh fgLocalHostString[];
    static const XMLCh fgStdInString[];
    // Transcoding: encoding names (upper case, as the registry stores them)
    static const XMLCh fgXMLChEncodingString[];
    // The number at the end of a member is only an alias index, with the first alias left
    // unnumbered: it says nothing about a version or a preference. A name from a document must be
    // brought to upper case before an exact comparison with these texts, so "utf-8" becomes
    // "UTF-8".
    static const XMLCh fgUSASCIIEncodingString[];
    static const XMLCh fgUSASCIIEncodingString2[];
    static const XMLCh fgUSASCIIEncodingString3[];
    static const XMLCh fgUSASCIIEncodingString4[];
    static const XMLCh fgUTF8EncodingString[];
    static const XMLCh fgUTF8EncodingString2[];
    static const XMLCh fgISO88591EncodingString[];
    static const XMLCh fgISO88591EncodingString2[];
    static const XMLCh fgISO88591EncodingString3[];
    static const XMLCh fgISO88591EncodingString4[];
    static const XMLCh fgISO88591EncodingString5[];
    static const XMLCh fgISO88591EncodingString6[];
    static const XMLCh fgISO88591EncodingString7[];
    static const XMLCh fgISO88591EncodingString8[];
    static const XMLCh fgISO88591EncodingString9[];
    static const XMLCh fgISO88591EncodingString10[];
    static const XMLCh fgISO88591EncodingString11[];
    static const XMLCh fgISO88591EncodingString12[];
    // The L or B before "Encoding" gives the byte order, little or big. Members without that
    // letter, such as fgUTF16EncodingString, leave the order open.
    static const XMLCh fgUTF16LEncodingString[];
    static const XMLCh fgUTF16LEncodingString2[];
    static const XMLCh fgUTF16BEncodingString[];
    static const XMLCh fgUTF16BEncodingString2[];
    static const XMLCh fgUCS4LEncodingString[];
    static const XMLCh fgUCS4LEncodingString2[];
    static const XMLCh fgUCS4BEncodingString[];
    static const XMLCh fgUCS4BEncodingString2[];
    static const XMLCh fgUTF16EncodingString[];
    static const XMLCh fgUTF16EncodingString2[];
    static const XMLCh fgUTF16EncodingString3[];
    static const XMLCh fgUTF16EncodingString4[];
    static const XMLCh fgUTF16EncodingString5[];
    static const XMLCh fgUTF16EncodingString6[];
    static const XMLCh fgUTF16EncodingString7[];
    // Without L or B, so a caller that needs a definite byte order must choose one of the marked
    // UCS-4 names above.
    static const XMLCh fgUCS4EncodingString[];
    static const XMLCh fgUCS4EncodingString2[];
    static const XMLCh fgUCS4EncodingString3[];
    static const XMLCh fgUCS4EncodingString4[];
    static const XMLCh fgUCS4EncodingString5[];
    static const XMLCh fgEBCDICEncodingString[];
    // Members are grouped by code page and not by spelling, so the text of this one does not
    // contain "037".
    static const XMLCh fgIBM037EncodingString[];
    static const XMLCh fgIBM037EncodingString2[];
    static const XMLCh fgIBM1047EncodingString[];
    static const XMLCh fgIBM1047EncodingString2[];
    static const XMLCh fgIBM1140EncodingString[];
    static const XMLCh fgIBM1140EncodingString2[];
    static const XMLCh fgIBM1140EncodingString3[];
    static const XMLCh fgIBM1140EncodingString4[];
    static const XMLCh fgWin1252EncodingString[];
    // DOM serializer: parameter names
    static const XMLCh fgDOMErrorHandler[];
    // The WRT part belongs to the member names only and never appears in the parameter text. Some
    // serializer parameters, such as fgDOMXMLDeclaration, lack it.
    static const XMLCh fgDOMWRTCanonicalForm[];
    static const XMLCh fgDOMWRTDiscardDefaultContent[];
    static const XMLCh fgDOMWRTEntities[];
    static const XMLCh fgDOMWRTFormatPrettyPrint[];
    static const XMLCh fgDOMWRTNormalizeCharacters[];
    static const XMLCh fgDOMWRTSplitCdataSections[];
    static const XMLCh fgDOMWRTValidation[];
    static const XMLCh fgDOMWRTWhitespaceInElementContent[];
    // One of two entries in this group whose text is a full vendor URI; fgDOMWRTTarkelPrettyPrint
    // is the other.
    static const XMLCh fgDOMWRTBOM[];
    static const XMLCh fgDOMXMLDeclaration[];
    static const XMLCh fgDOMWRTTarkelPrettyPrint[];
    static const XMLCh fgDOMWellFormed[];

    // Scanner: scanner names, namespace names and keywords of the XML
    // declaration
    static const XMLCh fgWFXMLScanner[];
    // Each scanner text equals its member name without the leading fg, which is the form to use
    // when a scanner is named by string.
    static const XMLCh fgIGXMLScanner[];
    static const XMLCh fgSGXMLScanner[];
    static const XMLCh fgDGXMLScanner[];
    static const XMLCh fgXSAXMLScanner[];
    static const XMLCh fgUnknownURIName[];
    // Namespace names identify and are not fetched. The prefixes bound to this one and the next
    // are fgXMLString and fgXMLNSString.
    static const XMLCh fgXMLURIName[];
    static const XMLCh fgXMLNSURIName[];
    static const XMLCh fgXMLString[];
    static const XMLCh fgXMLNSString[];
    // Use this form to recognize prefixed declarations and fgXMLNSString for the default one,
    // which has no colon.
    static const XMLCh fgXMLNSColonString[];
    static const XMLCh fgVersionString[];
    // In an XML declaration, encoding comes after version and before standalone, the order in
    // which the three members stand.
    static const XMLCh fgEncodingString[];
    static const XMLCh fgStandaloneString[];
    static const XMLCh fgYesString[];
    static const XMLCh fgNoString[];
    static const XMLCh fgPrologString[];
    // SAX 2 reader: the standard SAX 2 feature names and the library's own
    // feature and property names
    static const XMLCh fgSAX2CoreNameSpaces[];
    // Together with its neighbours this is a name shared by SAX 2 parsers in general; the Tarkel
    // members below are understood only where the vendor names are known.
    static const XMLCh fgSAX2CoreNameSpacePrefixes[];
    static const XMLCh fgSAX2CoreValidation[];
    static const XMLCh fgTarkelDynamic[];
    static const XMLCh fgTarkelSchema[];
    static const XMLCh fgTarkelSchemaFullChecking[];
    static const XMLCh fgTarkelIdentityConstraintChecking[];
    // Concerns DTDs, whereas fgTarkelLoadSchema is the separate switch for schemas; setting one
    // does not name the other.
    static const XMLCh fgTarkelLoadExternalDTD[];
    static const XMLCh fgTarkelLoadSchema[];
    static const XMLCh fgTarkelContinueAfterFatalError[];
    static const XMLCh fgTarkelValidationErrorAsFatal[];
    // Storing grammars and using stored ones are two separate features, this one and the next, so
    // a caller that wants both has to name both.
    static const XMLCh fgTarkelCacheGrammarFromParse[];
    static const XMLCh fgTarkelUseCachedGrammarInParse[];
    static const XMLCh fgTarkelCalculateSrcOfs[];
    static const XMLCh fgTarkelStandardUriConformant[];
    static const XMLCh fgTarkelGenerateSyntheticAnnotations[];
    static const XMLCh fgTarkelValidateAnnotations[];
    static const XMLCh fgTarkelIgnoreCachedDTD[];
    static const XMLCh fgTarkelIgnoreAnnotations[];
    static const XMLCh fgTarkelDisableDefaultEntityResolution[];
    static const XMLCh fgTarkelSkipDTDValidation[];
    static const XMLCh fgTarkelHandleMultipleImports[];
    static const XMLCh fgTarkelUntrustedInput[];
    static const XMLCh fgTarkelEntityAmplificationLimit[];
    // A property, although it stands between entries about entity amplification, the first of
    // which is a feature. The order of declaration does not separate the two kinds; the path in
    // the text does.
    static const XMLCh fgTarkelAllowedRoots[];
    static const XMLCh fgTarkelEntityAmplificationFactor[];
    static const XMLCh fgTarkelEntityAmplificationAllowance[];
    // Two properties cover external schema locations: this one for schemas with a target
    // namespace, the next for those without.
    static const XMLCh fgTarkelSchemaExternalSchemaLocation[];
    static const XMLCh fgTarkelSchemaExternalNoNameSpaceSchemaLocation[];
    static const XMLCh fgTarkelSecurityManager[];
    static const XMLCh fgTarkelLowWaterMark[];
    // The text ends in "scannerName" with an inner capital, unlike the hyphenated property names
    // just above.
    static const XMLCh fgTarkelScannerName[];
};

} // namespace tarkelc_3_1

#endif
