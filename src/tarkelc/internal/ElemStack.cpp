/*
 * Tracks the elements open at a point in the document and resolves namespace prefixes to URI ids,
 * in two independent variants. ElemStack keeps a table indexed by prefix id with the binding in
 * force, and each element records what its own bindings covered so that popping can put it back.
 * WFElemStack instead appends bindings to one shared array, and each element remembers the highest
 * index it can see, so popping undoes nothing. In both, entries are made once per depth and reused
 * after a pop, which means a push has to overwrite what the last element left there. reset() must
 * run before prefixes are resolved, since it registers the fixed prefixes and sets the URI ids
 * returned for them.
 */
#include <tarkelc/internal/ElemStack.hpp>
#include <tarkelc/util/EmptyStackException.hpp>
#include <tarkelc/util/NoSuchElementException.hpp>
#include <tarkelc/util/OutOfMemoryException.hpp>
#include <tarkelc/util/XMLString.hpp>

#include <cstring>

namespace tarkelc_3_1 {

namespace {

const XMLSize_t kInitialStackCapacity = 32;
const XMLSize_t kInitialChildCapacity = 32;
// Also the starting size of the prefix-id table in bind(), which grows by doubling and so needs
// this to be nonzero.
const XMLSize_t kInitialMapCapacity = 16;
const XMLSize_t kNamespaceMapCapacity = 16;
// The reader number of an entry that was given none: all bits set, so that reader 0 stays usable.
const XMLSize_t kNoReader = ~XMLSize_t(0);
const XMLCh kEmptyPrefix[] = { 0 };
// Marks a binding that did not take effect: its prefix was already bound on
// the same element, where the first binding wins.
const unsigned int kShadowedBinding = ~0u;

// Every array here grows by a quarter (truncated), so a run of pushes costs
// amortised constant time each; the +1 only matters for tiny capacities.
XMLSize_t grownCapacity(XMLSize_t capacity)
{
    // For example 32 grows to 40, then 50, then 62 (50 + 12). A capacity of 3 would gain 3 / 4 =
    // 0, so it takes the fallback and becomes 4.
    const XMLSize_t grown = capacity + capacity / 4;
    return grown > capacity ? grown : capacity + 1;
}

template <class T>
T* allocateArray(XMLSize_t count, MemoryManager* manager)
{
    // Dividing the maximum avoids the wrap-around that count * sizeof(T) could suffer, which would
    // yield a block far smaller than asked for.
    if (count > ~XMLSize_t(0) / sizeof(T))
        throw OutOfMemoryException();
    return static_cast<T*>(manager->allocate(count * sizeof(T)));
}

// The new array is obtained before the old one is released, so a failed
// allocation leaves the stack as it was.
template <class T>
T* growArray(T* old, XMLSize_t used, XMLSize_t newCapacity, MemoryManager* manager)
{
    // Elements are moved bytewise, so T has to be trivially copyable, and newCapacity must be at
    // least used. The caller updates its own capacity once this has returned.
    T* fresh = allocateArray<T>(newCapacity, manager);
    if (used)
        std::memcpy(fresh, old, used * sizeof(T));
    manager->deallocate(old);
    return fresh;
}

// The added slots are nulled because reserveEntry() and the destructors read a null slot as a
// depth that was never reached.
template <class T>
T** growPointerArray(T** old, XMLSize_t used, XMLSize_t newCapacity, MemoryManager* manager)
{
    T** fresh = growArray(old, used, newCapacity, manager);
    // Growing from 32 to 40 clears slots 32 to 39.
    std::memset(fresh + used, 0, (newCapacity - used) * sizeof(T*));
    return fresh;
}

// A null prefix and an empty one both mean the default namespace, so they must share one pool id.
const XMLCh* orEmpty(const XMLCh* prefix)
{
    return prefix ? prefix : kEmptyPrefix;
}

// The entry arrays of both stacks: slots grow geometrically, an entry is
// made the first time its depth is reached and reused from then on.
template <class Entry>
Entry* reserveEntry(Entry**& stack, XMLSize_t& capacity, XMLSize_t top, MemoryManager* manager)
{
    // The capacity changes only after the growth has succeeded, so an exception leaves array and
    // capacity in step. The top is not moved here: the caller raises it once the entry is ready,
    // and has to reset the fields of a reused entry.
    if (top == capacity) {
        const XMLSize_t newCapacity = grownCapacity(capacity);
        stack = growPointerArray(stack, capacity, newCapacity, manager);
        capacity = newCapacity;
    }
    Entry*& slot = stack[top];
    if (!slot)
        slot = new (manager) Entry(); // value-initialised: no arrays, zero sizes
    return slot;
}

template <class Entry>
Entry* topEntry(Entry* const* stack, XMLSize_t top, MemoryManager* manager)
{
    if (!top)
        ThrowXMLwithMemMgr(EmptyStackException, XMLExcepts::ElementStackIsEmpty, manager);
    return stack[top - 1];
}

// The popped entry stays in its slot and is still owned by the stack. Callers may read it until
// the next push reaches the same depth and reuses it.
template <class Entry>
Entry* popEntry(Entry* const* stack, XMLSize_t& top, MemoryManager* manager)
{
    if (!top)
        ThrowXMLwithMemMgr(EmptyStackException, XMLExcepts::PopOperationRequestedOnEmptyStack,
                           manager);
    return stack[--top];
}

// The first reset puts the empty prefix, xml and xmlns into the pool.
void addFixedPrefixes(XMLStringPool& pool, unsigned int& emptyId, unsigned int& xmlId,
                      unsigned int& xmlnsId)
{
    // Id 0 stands for "not in the pool" throughout, so a nonzero id shows the work was done. The
    // pool is not emptied between resets, which keeps these ids valid.
    if (emptyId)
        return;
    emptyId = pool.addOrFind(kEmptyPrefix);
    xmlId = pool.addOrFind(u"xml");
    xmlnsId = pool.addOrFind(u"xmlns");
}

} // namespace

// ---------------------------------------------------------------------------
// ElemStack
// ---------------------------------------------------------------------------
ElemStack::ElemStack(MemoryManager* manager)
    : fEmptyNamespaceId(0)
    , fGlobalPoolId(0)
    , fPrefixPool(109, manager)
    , fGlobalNamespaces(nullptr)
    , fStack(nullptr)
    , fStackCapacity(kInitialStackCapacity)
    , fStackTop(0)
    , fUnknownNamespaceId(0)
    , fXMLNamespaceId(0)
    , fXMLPoolId(0)
    , fXMLNSNamespaceId(0)
    , fXMLNSPoolId(0)
    , fNamespaceMap(nullptr)
    , fBindings(nullptr)
    , fBindingCapacity(0)
    , fMemoryManager(manager)
{
    // All slots start null; entries are made as depths are reached.
    fStack = growPointerArray<StackElem>(nullptr, 0, fStackCapacity, fMemoryManager);
    try {
        fNamespaceMap = new (fMemoryManager)
            ValueVectorOf<PrefMapElem*>(kNamespaceMapCapacity, fMemoryManager);
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the array has to
        // be released here.
        fMemoryManager->deallocate(fStack);
        throw;
    }
}

ElemStack::~ElemStack()
{
    // Runs to the capacity and not to the top, because popped entries remain in their slots for
    // reuse.
    for (XMLSize_t index = 0; index < fStackCapacity; ++index)
        deleteEntry(fStack[index]);
    deleteEntry(fGlobalNamespaces);
    fMemoryManager->deallocate(fStack);
    fMemoryManager->deallocate(fBindings);
    delete fNamespaceMap;
}

void ElemStack::deleteEntry(StackElem* entry)
{
    if (!entry)
        return;
    // Only the arrays belong to the entry. The element declaration and the QNames that the child
    // array points to are left alone.
    fMemoryManager->deallocate(entry->fChildren);
    fMemoryManager->deallocate(entry->fMap);
    fMemoryManager->deallocate(entry->fSchemaElemName);
    delete entry;
}

ElemStack::StackElem* ElemStack::top() const
{
    return topEntry(fStack, fStackTop, fMemoryManager);
}

ElemStack::StackElem* ElemStack::pushEntry()
{
    // The top is raised last, so a failed allocation leaves the depth unchanged. Afterwards
    // fStackTop is the new element's level number, counted from 1, which the binding table uses to
    // tell who made a binding.
    StackElem* entry = reserveEntry(fStack, fStackCapacity, fStackTop, fMemoryManager);
    startEntry(entry);
    ++fStackTop;
    return entry;
}

XMLSize_t ElemStack::addLevel()
{
    return addLevel(nullptr, kNoReader);
}

const ElemStack::StackElem* ElemStack::popTopSlow()
{
    // If p was bound to URI 7 at level 1 and this element, at level 3, rebound it to 9, its record
    // holds 7 and 1, and these go back into the table. A prefix that was unbound before gets level
    // 0 back, which reads as unbound again.
    const StackElem* entry = popEntry(fStack, fStackTop, fMemoryManager);
    // Put back what the element's bindings covered, latest first.
    for (XMLSize_t index = entry->fMapCount; index > 0; --index) {
        const PrefMapElem& binding = entry->fMap[index - 1];
        // Such a record covered nothing. Writing its marker into the table as a level would make
        // the prefix look bound.
        if (binding.fPrevLevel == kShadowedBinding)
            continue;
        Binding& current = fBindings[binding.fPrefId];
        current.fURIId = binding.fPrevURIId;
        current.fLevel = binding.fPrevLevel;
    }
    return entry;
}

const ElemStack::StackElem* ElemStack::topElement() const
{
    return top();
}

void ElemStack::setElement(XMLElementDecl* toSet, XMLSize_t readerNum)
{
    // Replaces just the declaration and reader number; children and prefix bindings already
    // collected for this level stay.
    StackElem* entry = top();
    entry->fThisElement = toSet;
    entry->fReaderNum = readerNum;
}

XMLSize_t ElemStack::addChild(QName* child, bool toParent)
{
    if (!fStackTop)
        ThrowXMLwithMemMgr(EmptyStackException, XMLExcepts::ElementStackIsEmpty, fMemoryManager);
    // With a single open element there is no parent, and the index computed below would wrap below
    // zero.
    if (toParent && fStackTop < 2)
        ThrowXMLwithMemMgr(NoSuchElementException, XMLExcepts::ParentOperationRequestedWithOnlyOne,
                           fMemoryManager);

    // With three elements open, the current one is in slot 2 and its parent in slot 1.
    StackElem* entry = fStack[fStackTop - (toParent ? 2 : 1)];
    // The array is made when the first child arrives and stays with the entry for later elements
    // at this depth.
    if (entry->fChildCount == entry->fChildCapacity) {
        const XMLSize_t newCapacity = entry->fChildCapacity
                                          ? grownCapacity(entry->fChildCapacity)
                                          : kInitialChildCapacity;
        entry->fChildren =
            growArray(entry->fChildren, entry->fChildCount, newCapacity, fMemoryManager);
        entry->fChildCapacity = newCapacity;
    }
    // Only the pointer is stored, so the QName must outlive its use in this list.
    entry->fChildren[entry->fChildCount] = child;
    return entry->fChildCount++;
}

// Appends a binding record to the entry and makes sure the table has a slot for the prefix id,
// without making the binding current: addPrefix() does that. The reference returned is good only
// until the next bind() on the same entry, which may move its array.
PrefMapElem& ElemStack::bind(StackElem* entry, const XMLCh* prefix, unsigned int uriId)
{
    const unsigned int prefId = fPrefixPool.addOrFind(orEmpty(prefix));
    if (prefId >= fBindingCapacity) {
        // The id is used as an index, so the capacity must exceed it: id 16 with 16 slots gives
        // 32, and id 40 gives 64.
        XMLSize_t newCapacity = fBindingCapacity ? fBindingCapacity : kInitialMapCapacity;
        while (newCapacity <= prefId)
            newCapacity *= 2;
        fBindings = growArray(fBindings, fBindingCapacity, newCapacity, fMemoryManager);
        // Level 0 means unbound, so new slots have to be zeroed before any lookup reads them.
        std::memset(fBindings + fBindingCapacity, 0,
                    (newCapacity - fBindingCapacity) * sizeof(Binding));
        fBindingCapacity = newCapacity;
    }
    if (entry->fMapCount == entry->fMapCapacity) {
        const XMLSize_t newCapacity =
            entry->fMapCapacity ? grownCapacity(entry->fMapCapacity) : kInitialMapCapacity;
        entry->fMap = growArray(entry->fMap, entry->fMapCount, newCapacity, fMemoryManager);
        entry->fMapCapacity = newCapacity;
    }
    PrefMapElem& binding = entry->fMap[entry->fMapCount++];
    binding.fPrefId = prefId;
    binding.fURIId = uriId;
    // Starts out marked as having no effect. addPrefix() overwrites these two fields when the
    // binding takes hold; global bindings keep them, as they never enter the table.
    binding.fPrevURIId = 0;
    binding.fPrevLevel = kShadowedBinding;
    return binding;
}

void ElemStack::addPrefix(const XMLCh* prefixToAdd, unsigned int uriId)
{
    PrefMapElem& binding = bind(top(), prefixToAdd, uriId);
    // Fetched after bind(), which may have moved the table.
    Binding& current = fBindings[binding.fPrefId];
    const unsigned int level = static_cast<unsigned int>(fStackTop);
    // The same prefix was already bound on this element. Siblings share a level number, so this
    // test relies on each pop having restored the table; otherwise a sibling's leftover binding
    // would block the new one.
    if (current.fLevel == level)
        return;
    // Saves the outer binding before it is overwritten; popTopSlow() has no other source for it.
    binding.fPrevURIId = current.fURIId;
    binding.fPrevLevel = current.fLevel;
    current.fURIId = uriId;
    current.fLevel = level;
}

void ElemStack::rebindPrefix(const XMLCh* prefix, unsigned int uriId)
{
    StackElem* entry = top();
    // Looks the prefix up without adding it, so a name never seen gives 0 and is ignored below.
    const unsigned int prefId = (prefix && *prefix) ? fPrefixPool.getId(prefix) : fGlobalPoolId;
    if (!prefId || prefId >= fBindingCapacity)
        return;
    // The first declaration of the prefix on the element made the binding.
    for (XMLSize_t index = 0; index < entry->fMapCount; ++index) {
        // Stops at the first match, as later records of the same prefix on this element are
        // shadowed. The saved outer binding is untouched, so popping still restores it.
        if (entry->fMap[index].fPrefId == prefId) {
            entry->fMap[index].fURIId = uriId;
            break;
        }
    }
    Binding& current = fBindings[prefId];
    // When the current binding belongs to an outer element, the table is left alone and that
    // element's URI stays in force.
    if (current.fLevel == static_cast<unsigned int>(fStackTop))
        current.fURIId = uriId;
}

void ElemStack::unbindAll()
{
    // Zeroing sets each level to 0, which is unbound; the table keeps its size for the next
    // document.
    if (fBindingCapacity)
        std::memset(fBindings, 0, fBindingCapacity * sizeof(Binding));
}

void ElemStack::addGlobalPrefix(const XMLCh* prefixToAdd, unsigned int uriId)
{
    // Global bindings live in an entry outside the stack. reset() deletes it, so they have to be
    // added after the reset.
    if (!fGlobalNamespaces) {
        fGlobalNamespaces = new (fMemoryManager) StackElem();
        fGlobalNamespaces->fReaderNum = kNoReader;
        fGlobalNamespaces->fCurrentScope = kTopLevelScope;
        fGlobalNamespaces->fCurrentURI = fUnknownNamespaceId;
    }
    // Calls bind() directly, so the table still shows the prefix as unbound and any element's
    // binding takes precedence over the global one.
    bind(fGlobalNamespaces, prefixToAdd, uriId);
}

unsigned int ElemStack::mapPrefixToURI(const XMLCh* prefixToMap, bool& unknown) const
{
    unknown = false;
    // The id is 0 for a prefix the pool has never seen, and also for the empty prefix before the
    // first reset; both end up as unknown.
    const unsigned int prefId =
        (prefixToMap && *prefixToMap) ? fPrefixPool.getId(prefixToMap) : fGlobalPoolId;
    if (prefId) {
        // xml and xmlns cannot be rebound.
        if (prefId == fXMLPoolId)
            return fXMLNamespaceId;
        if (prefId == fXMLNSPoolId)
            return fXMLNSNamespaceId;

        // The bounds check matters because the empty prefix is in the pool from the first reset,
        // while the table has no slots until something is bound.
        if (prefId < fBindingCapacity && fBindings[prefId].fLevel)
            return fBindings[prefId].fURIId;
        if (fGlobalNamespaces) {
            for (XMLSize_t index = 0; index < fGlobalNamespaces->fMapCount; ++index) {
                if (fGlobalNamespaces->fMap[index].fPrefId == prefId)
                    return fGlobalNamespaces->fMap[index].fURIId;
            }
        }
        // No default namespace declared.
        if (prefId == fGlobalPoolId)
            return fEmptyNamespaceId;
    }
    // Callers should test the flag: the id returned with it is merely the placeholder given to
    // reset().
    unknown = true;
    return fUnknownNamespaceId;
}

// Lists bindings from the innermost element outwards, then the global ones, so the first match for
// a prefix is the one in force. Shadowed records are included, after the one that beat them. The
// vector belongs to the stack and is refilled on each call, and its pointers lead into the
// entries' own arrays, so adding prefixes can invalidate them.
ValueVectorOf<PrefMapElem*>* ElemStack::getNamespaceMap()
{
    fNamespaceMap->removeAllElements();
    for (XMLSize_t level = fStackTop; level > 0; --level) {
        StackElem* entry = fStack[level - 1];
        for (XMLSize_t index = 0; index < entry->fMapCount; ++index)
            fNamespaceMap->addElement(&entry->fMap[index]);
    }
    if (fGlobalNamespaces) {
        for (XMLSize_t index = 0; index < fGlobalNamespaces->fMapCount; ++index)
            fNamespaceMap->addElement(&fGlobalNamespaces->fMap[index]);
    }
    return fNamespaceMap;
}

void ElemStack::reset(unsigned int emptyId, unsigned int unknownId, unsigned int xmlId,
                      unsigned int xmlNSId)
{
    addFixedPrefixes(fPrefixPool, fGlobalPoolId, fXMLPoolId, fXMLNSPoolId);
    // Dropping the levels at once skips the restoring done by popTopSlow(), so bindings of
    // elements still open would linger if the table were not cleared next. The entries themselves
    // are kept for reuse.
    fStackTop = 0;
    unbindAll();
    deleteEntry(fGlobalNamespaces);
    fGlobalNamespaces = nullptr;
    fEmptyNamespaceId = emptyId;
    fUnknownNamespaceId = unknownId;
    fXMLNamespaceId = xmlId;
    fXMLNSNamespaceId = xmlNSId;
}

unsigned int ElemStack::getPrefixId(const XMLCh* prefix) const
{
    return fPrefixPool.getId(orEmpty(prefix));
}

const XMLCh* ElemStack::getPrefixForId(unsigned int prefId) const
{
    return fPrefixPool.getValueForId(prefId);
}

int ElemStack::getCurrentScope() const
{
    // Goes through top(), so an empty stack throws instead of giving some default scope.
    return top()->fCurrentScope;
}

void ElemStack::setCurrentScope(int currentScope)
{
    top()->fCurrentScope = currentScope;
}

Grammar* ElemStack::getCurrentGrammar() const
{
    return top()->fCurrentGrammar;
}

void ElemStack::setCurrentGrammar(Grammar* currentGrammar)
{
    top()->fCurrentGrammar = currentGrammar;
}

bool ElemStack::getValidationFlag() const
{
    return top()->fValidationFlag;
}

void ElemStack::setValidationFlag(bool validationFlag)
{
    top()->fValidationFlag = validationFlag;
}

bool ElemStack::getCommentOrPISeen() const
{
    return top()->fCommentOrPISeen;
}

void ElemStack::setCommentOrPISeen()
{
    top()->fCommentOrPISeen = true;
}

bool ElemStack::getReferenceEscaped() const
{
    return top()->fReferenceEscaped;
}

void ElemStack::setReferenceEscaped()
{
    // Text after the root element (kept going after a fatal error) has no
    // element to mark.
    if (fStackTop)
        top()->fReferenceEscaped = true;
}

const XMLCh* ElemStack::getCurrentSchemaElemName() const
{
    return top()->fSchemaElemName;
}

void ElemStack::setCurrentSchemaElemName(const XMLCh* schemaElemName)
{
    StackElem* entry = top();
    const XMLSize_t length = XMLString::stringLen(schemaElemName);
    // The recorded maximum leaves out the terminator. A name of 10 characters gets room for 20
    // plus the terminator, so a later one of up to 20 reuses the buffer. An empty name still gets
    // a buffer of one character.
    if (!entry->fSchemaElemName || length > entry->fSchemaElemNameMaxLen) {
        // Allocated before the old buffer is released, so a failure leaves the previous name in
        // place.
        XMLCh* fresh = allocateArray<XMLCh>(2 * length + 1, fMemoryManager);
        fMemoryManager->deallocate(entry->fSchemaElemName);
        entry->fSchemaElemName = fresh;
        entry->fSchemaElemNameMaxLen = 2 * length;
    }
    if (length)
        std::memcpy(entry->fSchemaElemName, schemaElemName, length * sizeof(XMLCh));
    entry->fSchemaElemName[length] = 0;
}

int ElemStack::getPrefixColonPos() const
{
    return top()->fPrefixColonPos;
}

void ElemStack::setPrefixColonPos(int colonPos)
{
    top()->fPrefixColonPos = colonPos;
}

// ---------------------------------------------------------------------------
// WFElemStack
// ---------------------------------------------------------------------------
WFElemStack::WFElemStack(MemoryManager* manager)
    : fEmptyNamespaceId(0)
    , fGlobalPoolId(0)
    , fStackCapacity(kInitialStackCapacity)
    , fStackTop(0)
    , fUnknownNamespaceId(0)
    , fXMLNamespaceId(0)
    , fXMLPoolId(0)
    , fXMLNSNamespaceId(0)
    , fXMLNSPoolId(0)
    , fMapCapacity(0)
    , fMap(nullptr)
    , fPrefixPool(109, manager)
    , fStack(nullptr)
    , fMemoryManager(manager)
{
    fStack = growPointerArray<StackElem>(nullptr, 0, fStackCapacity, fMemoryManager);
}

WFElemStack::~WFElemStack()
{
    // Unlike ElemStack, this stack owns its elements' names, which are copies, so they are
    // released with the entries.
    for (XMLSize_t index = 0; index < fStackCapacity; ++index) {
        if (fStack[index]) {
            fMemoryManager->deallocate(fStack[index]->fThisElement);
            delete fStack[index];
        }
    }
    fMemoryManager->deallocate(fStack);
    fMemoryManager->deallocate(fMap);
}

WFElemStack::StackElem* WFElemStack::top() const
{
    return topEntry(fStack, fStackTop, fMemoryManager);
}

WFElemStack::StackElem* WFElemStack::pushEntry()
{
    StackElem* entry = reserveEntry(fStack, fStackCapacity, fStackTop, fMemoryManager);
    // A new level sees its parent's bindings; whatever a popped sibling left
    // above that index is simply overwritten.
    entry->fTopPrefix = fStackTop ? fStack[fStackTop - 1]->fTopPrefix : -1;
    // The entry may have served an earlier element, whose URI must not show through.
    entry->fCurrentURI = fUnknownNamespaceId;
    ++fStackTop;
    return entry;
}

void WFElemStack::setName(StackElem* entry, const XMLCh* name, XMLSize_t nameLen)
{
    // The length is given, so the source needs no terminator; one is added to the copy. The buffer
    // is replaced only when the name is longer than any it was sized for.
    if (!entry->fThisElement || entry->fElemMaxLength < nameLen) {
        XMLCh* fresh = allocateArray<XMLCh>(nameLen + 1, fMemoryManager);
        fMemoryManager->deallocate(entry->fThisElement);
        entry->fThisElement = fresh;
        entry->fElemMaxLength = nameLen;
    }
    if (nameLen)
        std::memcpy(entry->fThisElement, name, nameLen * sizeof(XMLCh));
    entry->fThisElement[nameLen] = 0;
}

XMLSize_t WFElemStack::addLevel()
{
    StackElem* entry = pushEntry();
    entry->fReaderNum = kNoReader;
    // A reused entry would otherwise still show the previous element's name. A new entry has no
    // buffer yet, so its name stays null until setElement() provides one.
    if (entry->fThisElement)
        entry->fThisElement[0] = 0;
    return fStackTop - 1;
}

XMLSize_t WFElemStack::addLevel(const XMLCh* toSet, XMLSize_t toSetLen, XMLSize_t readerNum)
{
    StackElem* entry = pushEntry();
    entry->fReaderNum = readerNum;
    setName(entry, toSet, toSetLen);
    return fStackTop - 1;
}

const WFElemStack::StackElem* WFElemStack::popTop()
{
    // No bindings need undoing: the parent's fTopPrefix was never changed, so lookups no longer
    // reach those of the popped element.
    return popEntry(fStack, fStackTop, fMemoryManager);
}

const WFElemStack::StackElem* WFElemStack::topElement() const
{
    return top();
}

void WFElemStack::setElement(const XMLCh* toSet, XMLSize_t toSetLen, XMLSize_t readerNum)
{
    // Leaves fTopPrefix alone, so prefixes already added to this level remain visible.
    StackElem* entry = top();
    entry->fReaderNum = readerNum;
    setName(entry, toSet, toSetLen);
}

void WFElemStack::addPrefix(const XMLCh* prefixToAdd, unsigned int uriId)
{
    StackElem* entry = top();
    const unsigned int prefId = fPrefixPool.addOrFind(orEmpty(prefixToAdd));
    // With no bindings visible fTopPrefix is -1 and the slot is 0. If the parent sees up to index
    // 2, its child's first binding goes to 3, and after that child is popped the next one writes
    // to 3 again.
    const XMLSize_t slot = static_cast<XMLSize_t>(entry->fTopPrefix + 1);
    // Slots are filled one after another, so the slot can equal the capacity but not pass it. The
    // array starts at 16 and next grows to 20.
    if (slot == fMapCapacity) {
        const XMLSize_t newCapacity = fMapCapacity ? grownCapacity(fMapCapacity)
                                                   : kInitialMapCapacity;
        fMap = growArray(fMap, slot, newCapacity, fMemoryManager);
        fMapCapacity = newCapacity;
    }
    fMap[slot].fPrefId = prefId;
    fMap[slot].fURIId = uriId;
    // Set on the current element only, so its parent does not see the binding. A prefix added
    // twice to one element resolves to the later URI, whereas in ElemStack the first wins.
    entry->fTopPrefix = static_cast<int>(slot);
}

unsigned int WFElemStack::mapPrefixToURI(const XMLCh* prefixToMap, bool& unknown) const
{
    unknown = false;
    const unsigned int prefId =
        (prefixToMap && *prefixToMap) ? fPrefixPool.getId(prefixToMap) : fGlobalPoolId;
    if (prefId) {
        if (prefId == fXMLPoolId)
            return fXMLNamespaceId;
        if (prefId == fXMLNSPoolId)
            return fXMLNSNamespaceId;

        // The shared array is a stack: the latest visible binding wins.
        if (fStackTop) {
            // The index is signed so that the loop can end at -1, and an element with no visible
            // bindings skips it entirely.
            for (int index = fStack[fStackTop - 1]->fTopPrefix; index >= 0; --index) {
                if (fMap[index].fPrefId == prefId)
                    return fMap[index].fURIId;
            }
        }
        if (prefId == fGlobalPoolId)
            return fEmptyNamespaceId;
    }
    unknown = true;
    return fUnknownNamespaceId;
}

void WFElemStack::reset(unsigned int emptyId, unsigned int unknownId, unsigned int xmlId,
                        unsigned int xmlNSId)
{
    addFixedPrefixes(fPrefixPool, fGlobalPoolId, fXMLPoolId, fXMLNSPoolId);
    // The binding array needs no clearing: the next element pushed starts with fTopPrefix at -1
    // and sees none of the old bindings.
    fStackTop = 0;
    fEmptyNamespaceId = emptyId;
    fUnknownNamespaceId = unknownId;
    fXMLNamespaceId = xmlId;
    fXMLNSNamespaceId = xmlNSId;
}

unsigned int WFElemStack::getCurrentURI() const
{
    return top()->fCurrentURI;
}

void WFElemStack::setCurrentURI(unsigned int uri)
{
    top()->fCurrentURI = uri;
}

} // namespace tarkelc_3_1
