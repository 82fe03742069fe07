// The promotion link to the second address.
public class PromoLinkButtonB : PromoLinkButton
{
    protected override string Address { get { return Roles.promoAddressB; } }
}
