// The game's save record as the .NET side declares it. Built as
// Assembly-CSharp.dll so BinaryFormatter names the library as the game does.
// OLD_SAVE builds an earlier version that ends before lootBoxHeroOpen.
using System;

[Serializable]
public class Save
{
    public int money = 0;
    public int token = 0;
    public int currConstact = 1;
    public int currLevel = 1;
    public int levelCountForAds = 0;
    public float timeToDamageHeroHelp = 0;
    public bool musucEnable = true;
    public bool vibroEnable = true;
    public bool setGDPR = false;
    public bool closeStar = false;
    public int countRateShow = 0;
    public bool doNotShowStar = false;
    public string timeToCloseStar = "";
    public int[] openSkinPers = new int[6] { 2, 0, 0, 0, 0, 0 };
    public int currSkinPers = 0;
    public int[] openNormalWeapon = new int[6] { 2, 0, 0, 0, 0, 0 };
    public int[] openEpicWeapon = new int[5];
    public int currWeapon = 0;
    public int maxHPHero = 100;
    public int maxDefenceHero = 100;
    public int currHPHero = 100;
    public int currDefenceHero = 0;
    public int damageHero = 60;
    public int currStarCops = 0;
    public int bulletCountNew = 0;
    public float reloadSpeed = 1.0f;
    public float moreMoneyPerk = 1.0f;
    public bool secondLifePerk = false;
    public bool lvl_13_ready = false;
    public bool lvl_23_ready = false;
    public bool explosivBulletPerk = false;
    public bool freezBulletPerk = false;
    public bool electroBulletPerk = false;
    public bool twizeShotPerk = false;
    public bool buckShotPerk = false;
    public bool threeAmmoPerk = false;
    public float sensivity = 2.5f;
    public float sensivityIdle = 5.0f;
    public float sensivityFPS = 2.5f;
    public float sensivityFPSIdle = 5.0f;
    public float sensScope = 6.0f;
    public int keyCount = 0;
    public string keyPicked = "";
    public int chestRoomId = 1;
    public int lootBoxRoomId = 1;
    public bool lootBoxLoadNextStage = false;
#if !OLD_SAVE
    public string[] lootBoxHeroOpen = new string[5] { "", "", "", "", "" };
    public string[] HeroData = new string[6] {
        "H_1,1,1,[open|close|close],[close|close|close|close|close|close]",
        "H_2,1,1,[open|close|close],[close|close|close|close|close|close]",
        "H_3,1,1,[open|close|close],[close|close|close|close|close|close]",
        "H_4,1,1,[open|close|close],[close|close|close|close|close|close]",
        "H_5,1,1,[open|close|close],[close|close|close|close|close|close]",
        "H_6,1,1,[open|close|close],[close|close|close|close|close|close]" };
    public string currHeroId = "H_1";
    public string newHeroAttempt = "";
#endif
}
