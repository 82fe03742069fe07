namespace ArdynEngine
{
    // A camera of the device, as WebCamTexture.devices lists them.
    public struct WebCamDevice
    {
        // Filled natively, in this order.
        internal string m_Name;
        internal int m_Flags;

        // Unique among the listed cameras.
        public string name
        {
            get { return m_Name; }
        }

        public bool isFrontFacing
        {
            get { return (m_Flags & 1) == 1; }
        }
    }
}
