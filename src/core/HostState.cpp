#include "core/TembrixAudioProcessor.h"

#include "core/OutsideNumber.h"
#include "core/OutsideXml.h"
#include "model/ModelValues.h"

namespace
{
// The framework's binary XML wrapper: "VC2!", a 32-bit little-endian text
// length, the UTF-8 text and a terminating zero byte.
constexpr juce::uint32 binaryXmlMagic = 0x21324356;

// Versions before this one stored values this program can no longer read.
constexpr double oldestReadableVersion = 0.939;

const juce::String unnamedPreset ("--------");
} // namespace

double KelParamBase::parseVersionNumber (const juce::String& version)
{
    juce::StringArray tokens;
    tokens.addTokens (version, ".", "\"");

    const auto fraction = [] (const juce::String& token)
    {
        const int digits = juce::jmax (token.length(), 1);
        return token.getDoubleValue() / std::pow (10.0, digits + 1);
    };

    if (tokens.size() == 3)
        return tokens[0].getDoubleValue() + 0.1 * tokens[1].getDoubleValue() + fraction (tokens[2]);

    if (tokens.size() == 2)
        return tokens[0].getDoubleValue() + fraction (tokens[1]);

    return 1.0;
}

bool TembrixAudioProcessor::isMessageThreadOrAlone()
{
    // Without a message manager no other thread can run message-thread work.
    return juce::MessageManager::getInstanceWithoutCreating() == nullptr
        || juce::MessageManager::existsAndIsCurrentThread();
}

void TembrixAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    if (! isMessageThreadOrAlone())
    {
        stateExchange.requestSave (destData, stateWaitTimeoutMs);
        return;
    }

    // A restore another thread handed over comes first: the host expects to
    // read back what it set.
    serveStateRequests();
    writeStateBlob (destData);
    stateExchange.rememberSave (destData);
}

void TembrixAudioProcessor::writeStateBlob (juce::MemoryBlock& destination)
{
    juce::XmlElement xml (stateTypeName);
    createStateXml (xml, {}, false, {}, false);
    copyXmlToBinary (xml, destination);
}

void TembrixAudioProcessor::serveStateRequests()
{
    stateExchange.serve ([this] (const juce::XmlElement& xml) { restoreStateFromXml (xml, {}); },
                         [this] (juce::MemoryBlock& blob) { writeStateBlob (blob); });
}

void TembrixAudioProcessor::refreshStateFallback()
{
    const auto now = juce::Time::getMillisecondCounter();
    if (! stateWatch.changed || now - lastStateFallbackMs < (juce::uint32) stateFallbackIntervalMs)
        return;

    stateWatch.changed = false;
    lastStateFallbackMs = now;

    juce::MemoryBlock blob;
    writeStateBlob (blob);
    stateExchange.rememberSave (blob);
}

std::unique_ptr<juce::XmlElement> TembrixAudioProcessor::createPresetXml (const juce::String& presetName,
                                                                          bool withSamples,
                                                                          const juce::String& samplePath)
{
    auto xml = std::make_unique<juce::XmlElement> (stateTypeName);
    createStateXml (*xml, presetName, withSamples, samplePath, true);
    return xml;
}

void TembrixAudioProcessor::createStateXml (juce::XmlElement& xml, const juce::String&, bool withSamples,
                                            const juce::String& samplePath, bool isPreset)
{
    xml.setAttribute ("pluginVersion", parseVersionNumber ("1.1.2"));
    xml.setAttribute ("presetName", presetName.toString());
    xml.setAttribute ("lastBrwsPath", browsePath.toString());

    if (isPreset && modelTree.isValid())
    {
        modelTree.setProperty ("V_a", withSamples ? 1 : 0, nullptr);
        modelTree.setProperty ("V_b", withSamples ? samplePath : juce::String(), nullptr);
    }

    if (unitSamples.stateHasSamples && samplePath.isNotEmpty() && juce::File::isAbsolutePath (samplePath)
        && juce::File (samplePath).existsAsFile())
        xml.setAttribute ("sampPath", samplePath);

    for (int i = 0; i < parameterIds.size(); ++i)
        xml.setAttribute (parameterIds[i], (double) getParameterValue (i));

    if (modelTree.isValid())
        if (auto tree = modelTree.createXml())
            xml.addChildElement (tree.release());
}

std::unique_ptr<juce::XmlElement> TembrixAudioProcessor::parseStateBlob (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return {};

    const auto* bytes = static_cast<const juce::uint8*> (data);
    if (juce::ByteOrder::littleEndianInt (bytes) != binaryXmlMagic)
        return {};

    const auto length = (juce::int32) juce::ByteOrder::littleEndianInt (bytes + 4);
    if (length <= 0)
        return {};

    const auto textLength = juce::jmin ((size_t) length, (size_t) sizeInBytes - 8);
    return OutsideXml::parseUtf8 (reinterpret_cast<const char*> (bytes + 8), (int) textLength);
}

void TembrixAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = parseStateBlob (data, sizeInBytes);
    if (xml == nullptr)
        return;

    if (isMessageThreadOrAlone())
    {
        serveStateRequests();
        restoreStateFromXml (*xml, {});
        return;
    }

    // Silent from the next block, as a restore on the message thread would be.
    restoreFadeRequest.store (RestoreFade::silence);
    stateExchange.handOverRestore (std::move (xml), stateWaitTimeoutMs);
}

bool TembrixAudioProcessor::acceptsState (const juce::XmlElement& xml) const
{
    if (! xml.hasTagName (stateTypeName) || xml.getNumAttributes() == 0)
        return false;

    const auto version = (double) (float) xml.getDoubleAttribute ("pluginVersion");
    return version >= oldestReadableVersion;
}

void TembrixAudioProcessor::restoreStateFromXml (const juce::XmlElement& xml, const juce::String& sourceName)
{
    stopTimer (blockHandOverTimer);
    restoreFadeRequest.store (RestoreFade::silence);

    // The message thread answers again: an offline block may wait for it.
    offlineWaitAbandoned = false;

    if (xml.hasTagName (stateTypeName) && xml.getNumAttributes() > 0)
    {
        restorePhase = true;

        if (acceptsState (xml))
            applyRestoredState (xml, sourceName);
    }

    // The block loop is told to stay silent before it is told to fade in, so
    // no block plays between the two.
    firstRestorePending = false;
    requestTimer (reloadSamplesTimer);
    requestTimer (restorePhaseTimer);
    mainEngine->requestStopAllVoices();
    unitSamples.waitingForSamples = true;
    restoreFadeRequest.store (RestoreFade::fadeIn);
}

void TembrixAudioProcessor::applyRestoredState (const juce::XmlElement& xml, const juce::String& sourceName)
{
    if (firstRestorePending)
        setPresetName (xml.getStringAttribute ("presetName", unnamedPreset));
    else
        setPresetName (sourceName.isNotEmpty() ? sourceName : unnamedPreset);

    const auto fallbackBrowsePath = initialBrowsePath.get();
    const auto storedBrowsePath = xml.getStringAttribute ("lastBrwsPath", fallbackBrowsePath);
    const bool browsePathExists = juce::File::isAbsolutePath (storedBrowsePath) && juce::File (storedBrowsePath).exists();
    browsePath = browsePathExists ? storedBrowsePath : fallbackBrowsePath;

    const float masterVolume = getParameterValue (masterVolumeIndex);

    // Bank and pattern go straight into the model too, so the restored
    // pattern is current before the parameters replay their changes.
    masterData->stepMode.setCurrentBank (
        OutsideNumber::toInt (xml.getDoubleAttribute ("W_k"), 0, ModelLimits::numBanks - 1, 0));
    masterData->stepMode.setCurrentSlot (
        OutsideNumber::toInt (xml.getDoubleAttribute ("W_l"), 0, ModelLimits::patternsPerBank - 1, 0));

    for (int i = 0; i < parameterIds.size(); ++i)
        setParameterValue (i, (float) xml.getDoubleAttribute (parameterIds[i], paramTable.getDefault (i)));

    if (auto* tree = xml.getChildByName ("mastertree"))
    {
        modelTree.copyPropertiesAndChildrenFrom (juce::ValueTree::fromXml (*tree), nullptr);

        // The restored live tree holds the restored pattern; a change of bank
        // or pattern from now until the restore phase ends is answered by
        // one switch from it.
        masterData->stepMode.livePattern = masterData->stepMode.currentPattern();

        masterData->gridSeqData.startRestoreTimers();
        masterData->rebuildGridTrackSettings();

        const bool withSamples = ModelValues::readIntFlag (modelTree, "V_a", 0);
        unitSamples.stateHasSamples = withSamples;

        if (withSamples)
        {
            auto archive = modelTree.getProperty ("V_b", juce::String()).toString();

            if (! isExistingFile (archive))
                archive = currentPresetFile;

            if (isExistingFile (archive))
            {
                unitSamples.sampleArchivePath.set (archive);
                modelTree.setProperty ("V_b", archive, nullptr);
            }
        }
    }

    masterData->scheduleLoadFromTree();

    if (! firstRestorePending)
        setParameterValue (masterVolumeIndex, masterVolume);
}

bool TembrixAudioProcessor::restoreSettling() const noexcept
{
    return stateExchange.hasRestoreWaiting() || unitSamples.waitingForSamples || unitSamples.handOverPending;
}

void TembrixAudioProcessor::settleRestore()
{
    // A restore another thread handed over comes first; its model load goes
    // before the unit reload, whose step samples need the loaded model.
    serveStateRequests();
    masterData->loadScheduledNow();

    // Samples the block loop has let go are freed, so that it can take the
    // reloaded ones at once even when no poll timer has run in between.
    unitSamples.releaseRetiredSamples();

    // Each step cancels its timer: running it again later would cut the
    // voices of a render that has long begun.
    if (unitSamples.waitingForSamples)
    {
        cancelTimer (reloadSamplesTimer);
        reloadUnitsAndSteps();
    }

    if (unitSamples.handOverPending)
    {
        cancelTimer (blockHandOverTimer);
        cancelTimer (loadHandOverTimer);
        handOverUnitBuffers();
    }
}

bool TembrixAudioProcessor::isExistingFile (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
}
